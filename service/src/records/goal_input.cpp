/*
 * Turns the JSON body of a goal or key result request into a set of optional fields, where an
 * empty optional means the key was not sent. The two readers at the end call one helper per field.
 * Each helper looks the key up, checks its type, then its limits, and returns the cleaned value. A
 * bad value goes to invalid_field, which does not return, so the first bad field in reading order
 * is the one reported.
 */
#include "records/goal_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "domain/instant.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxName = 200;
constexpr std::size_t kMaxDescription = 5000;
// Also the limit for `color`.
constexpr std::size_t kMaxIcon = 200;
constexpr std::size_t kMaxUnit = 50;
constexpr std::size_t kMaxLinkedTasks = 100;
// Compared with the byte size of an id, while the text limits above are compared with utf8_length.
constexpr std::size_t kMaxId = 100;
// Below 2^53 (about 9.007e15), so every whole number in the accepted range is held exactly by a
// double.
constexpr double kMaxMagnitude = 1e15;

// Null means the key is absent; a key sent as JSON null gives a pointer to a null value, which
// each caller handles itself. A body that is not an object has no keys. The pointer refers into
// `body` and is valid only as long as it is.
const nlohmann::json* find(const nlohmann::json& body, std::string_view field) {
  const auto it = body.find(field);
  return it == body.end() ? nullptr : &*it;
}

std::string must_be(std::string_view field, std::string_view what) {
  std::string out;
  out.append("\"").append(field).append("\" must be ").append(what).append(".");
  return out;
}

// The length is checked before callers trim, so surrounding spaces count towards `max`. A JSON
// null is refused here, so callers that accept null test for it first.
std::string text(const nlohmann::json& v, std::string_view field, std::size_t max) {
  if (!v.is_string()) invalid_field(field, must_be(field, "text"));
  const auto& value = v.get_ref<const std::string&>();
  if (utf8_length(value) > max) {
    invalid_field(field, must_be(field, "at most " + std::to_string(max) + " characters"));
  }
  return value;
}

// Unlike the nullable fields, null is an error here: a name or title can be replaced but not
// cleared.
std::optional<std::string> title(const nlohmann::json& body, std::string_view field,
                                 std::string_view what) {
  const auto* v = find(body, field);
  if (v == nullptr) return std::nullopt;
  std::string value{trim(text(*v, field, kMaxName))};
  // Runs after the trim and replaces one for one, so an inner "\r\n" becomes two spaces.
  std::replace(value.begin(), value.end(), '\n', ' ');
  std::replace(value.begin(), value.end(), '\r', ' ');
  if (value.empty()) invalid_field(field, std::string(what));
  return value;
}

// Three outcomes: an absent key gives nullopt, null or blank text gives a present but empty
// Nullable, and other text gives its trimmed value. Callers need the first two kept apart to tell
// "leave alone" from "clear".
std::optional<Nullable<std::string>> nullable_text(const nlohmann::json& body,
                                                   std::string_view field, std::size_t max) {
  const auto* v = find(body, field);
  if (v == nullptr) return std::nullopt;
  if (v->is_null()) return Nullable<std::string>{};
  std::string value{trim(text(*v, field, max))};
  if (value.empty()) return Nullable<std::string>{};
  return Nullable<std::string>{std::move(value)};
}

// Null counts as absent. The match is exact, so "OKR" is refused where "okr" is allowed.
std::optional<std::string> choice(const nlohmann::json& body, std::string_view field,
                                  std::initializer_list<std::string_view> allowed,
                                  std::string_view what) {
  const auto* v = find(body, field);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (v->is_string()) {
    const auto& value = v->get_ref<const std::string&>();
    for (const auto a : allowed) {
      if (value == a) return value;
    }
  }
  invalid_field(field, must_be(field, what));
}

std::optional<double> number(const nlohmann::json& body, std::string_view field) {
  const auto* v = find(body, field);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_number()) invalid_field(field, must_be(field, "a number"));
  const double value = v->get<double>();
  // The bound is inclusive. NaN would pass the magnitude test, since comparisons with it are
  // false, so isfinite is tested too.
  if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) {
    invalid_field(field, must_be(field, "a number between -10^15 and 10^15"));
  }
  return value;
}

// Checks one element of the `linkedTaskIds` array, hence the message about a list. Only the form
// is checked, not whether such a task exists.
std::string id(const nlohmann::json& v, std::string_view field) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty() ||
      v.get_ref<const std::string&>().size() > kMaxId) {
    invalid_field(field, must_be(field, "a list of task ids"));
  }
  return v.get<std::string>();
}

// A null array falls through to the single `linkedTaskId`, but an empty array is an answer in
// itself: it returns an empty list, not nullopt.
std::optional<std::vector<std::string>> linked_tasks(const nlohmann::json& body) {
  if (const auto* v = find(body, "linkedTaskIds"); v != nullptr && !v->is_null()) {
    if (!v->is_array())
      invalid_field("linkedTaskIds", must_be("linkedTaskIds", "a list of task ids"));
    // Counted before duplicates are dropped, so 101 copies of one id are refused.
    if (v->size() > kMaxLinkedTasks) {
      invalid_field("linkedTaskIds", "A key result can track at most 100 tasks.");
    }
    std::vector<std::string> out;
    for (const auto& item : *v) {
      auto value = id(item, "linkedTaskIds");
      // Keeps the first occurrence and the order sent: a, b, a becomes a, b. The linear search is
      // bounded by the 100-item limit above.
      if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(std::move(value));
    }
    return out;
  }
  const auto* v = find(body, "linkedTaskId");
  if (v == nullptr) return std::nullopt;
  if (v->is_null() || (v->is_string() && v->get_ref<const std::string&>().empty())) {
    return std::vector<std::string>{};
  }
  if (!v->is_string() || v->get_ref<const std::string&>().size() > kMaxId) {
    invalid_field("linkedTaskId", must_be("linkedTaskId", "a task id or null"));
  }
  return std::vector<std::string>{v->get<std::string>()};
}

// Null and "" both give a present but empty value; only a missing key gives nullopt.
std::optional<Nullable<std::string>> linked_list(const nlohmann::json& body) {
  const auto* v = find(body, "linkedListId");
  if (v == nullptr) return std::nullopt;
  if (v->is_null() || (v->is_string() && v->get_ref<const std::string&>().empty())) {
    return Nullable<std::string>{};
  }
  if (!v->is_string() || v->get_ref<const std::string&>().size() > kMaxId) {
    invalid_field("linkedListId", must_be("linkedListId", "a list id or null"));
  }
  return Nullable<std::string>{v->get<std::string>()};
}

std::optional<Nullable<std::string>> target_date(const nlohmann::json& body,
                                                 const domain::Zone& zone) {
  const auto* v = find(body, "targetDate");
  if (v == nullptr) return std::nullopt;
  if (v->is_null()) return Nullable<std::string>{};
  if (v->is_string()) {
    const std::string_view value = trim(v->get_ref<const std::string&>());
    if (value.empty()) return Nullable<std::string>{};
    // The day form is tried first; text it does not accept goes on to the instant parser. Text
    // that neither accepts, and values that are not strings, reach the error at the end.
    if (auto day = end_of_local_day(value, zone)) return Nullable<std::string>{std::move(*day)};
    if (auto at = domain::normaliseInstant(value)) return Nullable<std::string>{std::move(*at)};
  }
  invalid_field("targetDate", "\"targetDate\" must be a date (YYYY-MM-DD), an instant or empty.");
}

}  // namespace

std::optional<std::string> end_of_local_day(std::string_view day, const domain::Zone& zone) {
  // The fixed length also keeps the offsets read below inside `day`.
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  int y = 0;
  unsigned m = 0, d = 0;
  const auto part = [&](std::size_t from, std::size_t len, auto& out) {
    const auto* begin = day.data() + from;
    const auto [ptr, ec] = std::from_chars(begin, begin + len, out);
    // All `len` characters must be digits of the number: from_chars stops at the "x" in "1x"
    // without an error, and only the pointer comparison catches that.
    return ec == std::errc{} && ptr == begin + len;
  };
  if (!part(0, 4, y) || !part(5, 2, m) || !part(8, 2, d)) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m},
                                        std::chrono::day{d}};
  // Rejects well-formed text that names no real day, such as 2023-02-30.
  if (!ymd.ok()) return std::nullopt;
  // Works back from the start of the next day instead of adding 24 hours, since a local day can be
  // 23 or 25 hours long when the clocks change. For 2024-02-29 the next day is 2024-03-01, and one
  // millisecond before it is the end of the 29th.
  const domain::LocalDays next{domain::LocalDays{ymd} + std::chrono::days{1}};
  const auto end = zone.startOfDay(next) - std::chrono::milliseconds{1};
  if (!domain::inWireRange(end)) return std::nullopt;
  return domain::formatInstant(end);
}

GoalFields read_goal_fields(const nlohmann::json& body, const domain::Zone& zone) {
  GoalFields f;
  f.name = title(body, "name", "A goal needs a name.");
  // Null becomes "", so a description has no separate null state. Unlike the name, it is not
  // trimmed.
  if (const auto* v = find(body, "description")) {
    f.description = v->is_null() ? std::string() : text(*v, "description", kMaxDescription);
  }
  f.icon = nullable_text(body, "icon", kMaxIcon);
  f.color = nullable_text(body, "color", kMaxIcon);
  f.mode = choice(body, "mode", {"okr", "simple"}, "\"okr\" or \"simple\"");
  f.target_date = target_date(body, zone);
  if (const auto* v = find(body, "isArchived"); v != nullptr && !v->is_null()) {
    if (!v->is_boolean()) invalid_field("isArchived", must_be("isArchived", "true or false"));
    f.is_archived = v->get<bool>();
  }
  return f;
}

// Each field is read on its own, whatever `kind` says: a "metric" body that carries `linkedListId`
// yields both.
KeyResultFields read_key_result_fields(const nlohmann::json& body) {
  KeyResultFields f;
  f.title = title(body, "title", "A key result needs a title.");
  f.kind = choice(body, "kind", {"metric", "task", "list"}, "\"metric\", \"task\" or \"list\"");
  f.start_value = number(body, "startValue");
  f.target_value = number(body, "targetValue");
  f.current_value = number(body, "currentValue");
  if (const auto* v = find(body, "unit")) {
    f.unit = v->is_null() ? std::string() : std::string(trim(text(*v, "unit", kMaxUnit)));
  }
  f.linked_task_ids = linked_tasks(body);
  f.linked_list_id = linked_list(body);
  return f;
}

}  // namespace tuvo::api
