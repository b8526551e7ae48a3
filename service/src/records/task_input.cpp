/*
 * Checks JSON bodies and converts them to typed task fields. The field helpers return nothing for
 * an absent key and throw through invalid_field at the first bad value, so a caller gets a
 * complete result or an exception. Fields that accept null use two nested optionals: the outer one
 * tells whether the key was sent, the inner one whether it held a value. The recurrence reader
 * serves both requests and stored text, and for stored text its exception is turned into an empty
 * result.
 */
#include "records/task_input.hpp"

#include <cmath>

#include "domain/instant.hpp"
#include "http/api_error.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

// The limits for titles, labels and intervals are also spelled out in the error messages below, so
// a change here needs the same change there.
constexpr std::size_t kMaxTitle = 2000;
// Compared with the size in bytes, whereas titles, labels and short texts are measured with
// utf8_length.
constexpr std::size_t kMaxDescription = 200000;
constexpr std::size_t kMaxLabel = 100;
constexpr std::size_t kMaxLabels = 100;
constexpr std::size_t kMaxName = 200;
constexpr long long kMaxEffort = 1000000;
constexpr int kMaxInterval = 1000;

// Returns a pointer into the body, valid only while the body lives unchanged. A key holding null
// gives a pointer to a null value, so it stays distinct from an absent key. On a body that is not
// an object the library's find returns end, so every field reads as absent.
const nlohmann::json* find(const nlohmann::json& body, std::string_view field) {
  const auto it = body.find(field);
  return it == body.end() ? nullptr : &*it;
}

// For example, "priority" with "0, 1, 2 or 3" gives: "priority" must be 0, 1, 2 or 3. The fixed
// text takes 12 characters, so the 16 reserved on top of the arguments are enough.
std::string must_be(std::string_view field, std::string_view what) {
  std::string out;
  out.reserve(field.size() + what.size() + 16);
  out.append("\"").append(field).append("\" must be ").append(what).append(".");
  return out;
}

std::optional<Nullable<std::string>> nullable_text(const nlohmann::json& body,
                                                   std::string_view field,
                                                   std::size_t max = kMaxName) {
  const auto* v = find(body, field);
  if (v == nullptr) return std::nullopt;
  // The typed empty value fills the outer optional with a null. Returning nullopt here would mean
  // that the key was not sent.
  if (v->is_null()) return Nullable<std::string>{};
  if (!v->is_string()) invalid_field(field, must_be(field, "a string or null"));
  const std::string text{trim(v->get_ref<const std::string&>())};
  // Text that is blank after trimming counts as null, so sending only spaces clears the field. The
  // length limit applies to the trimmed text.
  if (text.empty()) return Nullable<std::string>{};
  if (utf8_length(text) > max) {
    invalid_field(field, must_be(field, "at most " + std::to_string(max) + " characters"));
  }
  return Nullable<std::string>{text};
}

std::optional<Nullable<std::string>> nullable_id(const nlohmann::json& body,
                                                 std::string_view field) {
  const auto* v = find(body, field);
  if (v == nullptr) return std::nullopt;
  if (v->is_null()) return Nullable<std::string>{};
  // Unlike nullable_text, an empty string is refused instead of being read as null, and the id is
  // kept untrimmed. Only the form is checked here, not whether the id exists.
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    invalid_field(field, must_be(field, "an id or null"));
  }
  return Nullable<std::string>{v->get<std::string>()};
}

std::optional<Nullable<std::string>> nullable_instant(const nlohmann::json& body,
                                                      std::string_view field) {
  const auto* v = find(body, field);
  if (v == nullptr) return std::nullopt;
  if (v->is_null()) return Nullable<std::string>{};
  if (v->is_string()) {
    // The result carries the normalised text, not the spelling the client sent.
    if (auto wire = domain::normaliseInstant(v->get_ref<const std::string&>())) {
      return Nullable<std::string>{*wire};
    }
  }
  // Both non-strings and unreadable dates end here. No return is needed after it because
  // invalid_field is declared noreturn.
  invalid_field(field,
                must_be(field, "an ISO 8601 date-time (\"2024-05-01T09:00:00.000Z\") or null"));
}

// Returns the labels as JSON array text, trimmed, without blanks or repeats. For example, [" Home
// ", "home", ""] becomes ["Home"]. A null gives an empty array, which clears the labels, while an
// absent key gives nothing.
std::optional<std::string> context_tags(const nlohmann::json& body) {
  const auto* v = find(body, "contextTags");
  if (v == nullptr) return std::nullopt;
  if (v->is_null()) return std::string("[]");
  if (!v->is_array()) invalid_field("contextTags", must_be("contextTags", "an array of labels"));
  nlohmann::json out = nlohmann::json::array();
  std::vector<std::string> keys;
  for (const auto& tag : *v) {
    if (!tag.is_string())
      invalid_field("contextTags", must_be("contextTags", "an array of labels"));
    const std::string label{trim(tag.get_ref<const std::string&>())};
    if (label.empty()) continue;
    if (utf8_length(label) > kMaxLabel) {
      invalid_field("contextTags", "A label must be at most 100 characters.");
    }
    // The lower-cased form serves only for comparison; the first spelling met is the one kept.
    auto key = to_lower_ascii(label);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(std::move(key));
    out.push_back(label);
  }
  // Counted after blanks and repeats are dropped, so 150 labels of which 60 are repeats leave 90
  // and pass.
  if (out.size() > kMaxLabels) invalid_field("contextTags", "A task can have at most 100 labels.");
  return out.dump();
}

domain::RecurrenceRule recurrence_rule(const nlohmann::json& v) {
  constexpr std::string_view field = "recurrence";
  // Every call throws, and the code below depends on that: it dereferences the parsed values
  // straight after their checks.
  const auto fail = [&](const std::string& message) { invalid_field(field, message); };
  if (!v.is_object()) fail(must_be(field, "an object or null"));
  domain::RecurrenceRule rule;
  const auto* mode = find(v, "mode");
  const auto* freq = find(v, "freq");
  const auto* interval = find(v, "interval");
  const auto parsed_mode = mode && mode->is_string()
                               ? domain::parseRecurrenceMode(mode->get_ref<const std::string&>())
                               : std::nullopt;
  if (!parsed_mode) fail("\"recurrence.mode\" must be \"fixed\" or \"afterCompletion\".");
  const auto parsed_freq = freq && freq->is_string()
                               ? domain::parseRecurrenceFreq(freq->get_ref<const std::string&>())
                               : std::nullopt;
  if (!parsed_freq) fail("\"recurrence.freq\" must be \"day\", \"week\", \"month\" or \"year\".");
  // The range is tested as long long before the value is narrowed to int, so a huge number cannot
  // wrap round into the accepted range. A fractional form such as 2.0 is not an integer to the
  // library and is refused.
  if (!interval || !interval->is_number_integer() || interval->get<long long>() < 1 ||
      interval->get<long long>() > kMaxInterval) {
    fail("\"recurrence.interval\" must be a whole number from 1 to 1000.");
  }
  rule.mode = *parsed_mode;
  rule.freq = *parsed_freq;
  rule.interval = interval->get<int>();
  // An absent or null list leaves the weekdays empty, as does an empty array.
  if (const auto* days = find(v, "weekdays"); days != nullptr && !days->is_null()) {
    if (!days->is_array()) fail("\"recurrence.weekdays\" must be an array of days 0 to 6.");
    for (const auto& day : *days) {
      if (!day.is_number_integer() || day.get<long long>() < 0 || day.get<long long>() > 6) {
        fail("\"recurrence.weekdays\" must be an array of days 0 to 6.");
      }
      rule.weekdays.push_back(day.get<int>());
    }
  }
  // Request rules and stored rules both leave through this normalisation, so callers do not
  // receive the raw form.
  return domain::normaliseRule(std::move(rule));
}

}  // namespace

// Must throw and not return, since callers use the checked value right after calling it. The field
// name travels in the details so that a client can tell which input was wrong.
void invalid_field(std::string_view field, const std::string& message) {
  throw http::ApiError::bad_request("INVALID_FIELD", message, nlohmann::json{{"field", field}});
}

bool is_hex_colour(std::string_view text) {
  // Exactly seven bytes are required: "#1a2B3c" passes, while the short form "#fff" has four and
  // fails. The loop starts at 1 to skip the "#".
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

// Fields are checked in the order written here, so when several are wrong the first one decides
// the error. A key that was not sent leaves its member unset.
TaskFields read_task_fields(const nlohmann::json& body) {
  TaskFields f;
  if (const auto* v = find(body, "title")) {
    if (!v->is_string()) invalid_field("title", must_be("title", "a string"));
    std::string title = v->get<std::string>();
    // Each break or tab becomes one space and runs are not collapsed, so a carriage return plus
    // line feed inside a title leaves two spaces. Folding comes before trimming, so a title made
    // only of breaks is reduced to spaces first.
    for (char& c : title) {
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    title = std::string(trim(title));
    if (title.empty()) invalid_field("title", "A task needs a title.");
    if (utf8_length(title) > kMaxTitle) {
      invalid_field("title", must_be("title", "at most 2000 characters"));
    }
    f.title = std::move(title);
  }
  if (const auto* v = find(body, "description")) {
    if (v->is_null()) {
      // The description has no null state: null is stored as empty text. Other text is kept as
      // sent, without trimming.
      f.description = "";
    } else if (!v->is_string()) {
      invalid_field("description", must_be("description", "a string"));
    } else {
      if (v->get_ref<const std::string&>().size() > kMaxDescription) {
        invalid_field("description", "The description is too long.");
      }
      f.description = v->get<std::string>();
    }
  }
  f.list_id = nullable_id(body, "listId");
  f.parent_task_id = nullable_id(body, "parentTaskId");
  f.status_id = nullable_id(body, "statusId");
  f.assignee_id = nullable_id(body, "assigneeId");
  if (const auto* v = find(body, "priority")) {
    // Null is refused here as well, because it is not an integer.
    if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 3) {
      invalid_field("priority", must_be("priority", "0, 1, 2 or 3"));
    }
    f.priority = v->get<int>();
  }
  if (const auto* v = find(body, "position")) {
    // Whole and fractional numbers are both accepted. Infinity and NaN are refused, as JSON has no
    // form for them.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      invalid_field("position", must_be("position", "a number"));
    }
    f.position = v->get<double>();
  }
  f.due_at = nullable_instant(body, "dueAt");
  f.start_at = nullable_instant(body, "startAt");
  f.hide_until = nullable_instant(body, "hideUntil");
  f.remind_at = nullable_instant(body, "remindAt");
  f.completed_at = nullable_instant(body, "completedAt");
  f.context_tags = context_tags(body);
  if (const auto* v = find(body, "effort")) {
    if (v->is_null()) {
      // Null clears the effort, while 0 is a valid value and stays distinct from it.
      f.effort = Nullable<long long>{};
    } else if (!v->is_number_integer() || v->get<long long>() < 0 ||
               v->get<long long>() > kMaxEffort) {
      invalid_field("effort", must_be("effort", "a whole number of minutes or null"));
    } else {
      f.effort = Nullable<long long>{v->get<long long>()};
    }
  }
  if (const auto* v = find(body, "isNextAction")) {
    if (!v->is_boolean()) invalid_field("isNextAction", must_be("isNextAction", "true or false"));
    f.is_next_action = v->get<bool>();
  }
  if (const auto* v = find(body, "recurrence")) {
    if (v->is_null()) {
      f.recurrence = Nullable<domain::RecurrenceRule>{};
    } else {
      f.recurrence = Nullable<domain::RecurrenceRule>{recurrence_rule(*v)};
    }
  }
  f.type = nullable_text(body, "type");
  if (const auto* v = find(body, "bestTime")) {
    if (v->is_null()) {
      f.best_time = Nullable<std::string>{};
    } else {
      // The comparison is exact, so "Morning" or a value with spaces around it is refused.
      const bool ok = v->is_string() &&
                      (*v == "morning" || *v == "afternoon" || *v == "evening" || *v == "any");
      if (!ok) {
        invalid_field(
            "bestTime",
            must_be("bestTime", "\"morning\", \"afternoon\", \"evening\", \"any\" or null"));
      }
      f.best_time = Nullable<std::string>{v->get<std::string>()};
    }
  }
  // Read independently of completedAt; no agreement between the two is checked here.
  if (const auto* v = find(body, "completed")) {
    if (!v->is_boolean()) invalid_field("completed", must_be("completed", "true or false"));
    f.completed = v->get<bool>();
  }
  return f;
}

std::optional<std::string> read_task_id(const nlohmann::json& body) {
  const auto* v = find(body, "id");
  // Null is treated like an absent id, so both give nothing.
  if (v == nullptr || v->is_null()) return std::nullopt;
  const auto fail = [] {
    invalid_field("id", "\"id\" must be 1 to 100 letters, digits, \"-\", \"_\", \".\" or \":\".");
  };
  if (!v->is_string()) fail();
  const auto& id = v->get_ref<const std::string&>();
  // The size is in bytes, which equals the character count for any accepted id because the loop
  // below admits only ASCII.
  if (id.empty() || id.size() > 100) fail();
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.' || c == ':';
    if (!ok) fail();
  }
  return id;
}

// The library's default object sorts its keys, so the text runs freq, interval, mode and then
// weekdays, whatever the order here.
std::string recurrence_json(const domain::RecurrenceRule& rule) {
  nlohmann::json out = {{"mode", domain::recurrenceModeName(rule.mode)},
                        {"freq", domain::recurrenceFreqName(rule.freq)},
                        {"interval", rule.interval}};
  if (!rule.weekdays.empty()) out["weekdays"] = rule.weekdays;
  return out.dump();
}

std::optional<domain::RecurrenceRule> stored_recurrence(const std::string& json) {
  // The false argument makes parse return a discarded value on malformed text instead of throwing.
  const auto v = nlohmann::json::parse(json, nullptr, false);
  if (v.is_discarded() || !v.is_object()) return std::nullopt;
  // Reuses the request checks, so a stored rule outside today's limits, such as an interval of 0,
  // counts as unreadable. Only ApiError is caught; other exceptions pass through.
  try {
    return recurrence_rule(v);
  } catch (const http::ApiError&) {
    return std::nullopt;
  }
}

}  // namespace tuvo::api
