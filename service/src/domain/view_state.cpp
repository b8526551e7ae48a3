/*
 * Validates the saved settings of a view and rebuilds them as a new JSON object. Each known key is
 * optional: when absent it is skipped, when valid it is copied, and the first invalid one ends the
 * check with a message and no settings. Field orders are repaired instead of refused, so unknown
 * or repeated names are dropped and absent ones filled in.
 */
#include "domain/view_state.hpp"

#include <algorithm>
#include <array>

namespace tuvo::domain {

namespace {

constexpr std::array<std::string_view, 9> kSortModes = {
    "modified-desc", "modified-asc", "created-desc", "created-asc", "manual",
    "priority-desc", "priority-asc", "effort-asc",   "effort-desc"};
// The sequence matters: it is the default field order, and `defaultPlace` uses each index as a
// rank.
constexpr std::array<std::string_view, 3> kFields = {"due", "status", "assignee"};

template <std::size_t N>
bool oneOf(std::string_view value, const std::array<std::string_view, N>& options) {
  return std::find(options.begin(), options.end(), value) != options.end();
}

std::size_t defaultPlace(std::string_view field) {
  // A name that is not a known field would get 3, one past the last rank; callers here pass only
  // known ones.
  return static_cast<std::size_t>(std::find(kFields.begin(), kFields.end(), field) -
                                  kFields.begin());
}

// Concatenation by appending (GCC 12 misreports chains of operator+ on strings at -O3).
std::string concat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const auto part : parts) out.append(part);
  return out;
}

std::string joined(std::initializer_list<std::string_view> options) {
  std::string out;
  for (const auto option : options) {
    if (!out.empty()) out += ", ";
    out.append("\"").append(option).append("\"");
  }
  return out;
}

}  // namespace

bool isListViewMode(std::string_view mode) {
  return mode == "list" || mode == "board" || mode == "gantt";
}

bool isSortMode(std::string_view mode) { return oneOf(mode, kSortModes); }

std::vector<std::string> normaliseFieldOrder(const std::vector<std::string>& order) {
  std::vector<std::string> placed;
  for (const auto& name : order) {
    // Unknown names are dropped and a repeated name keeps its first place.
    if (oneOf(name, kFields) && std::find(placed.begin(), placed.end(), name) == placed.end()) {
      placed.push_back(name);
    }
  }
  for (const auto field : kFields) {
    if (std::find(placed.begin(), placed.end(), field) != placed.end()) continue;
    // An absent field goes before the first placed one that follows it by default, or at the end
    // if there is none. For "assignee", "due", the absent "status" has rank 1 and "assignee" rank
    // 2, so the result is "status", "assignee", "due".
    const auto later = std::find_if(placed.begin(), placed.end(), [&](const std::string& name) {
      return defaultPlace(name) > defaultPlace(field);
    });
    placed.insert(later, std::string{field});
  }
  return placed;
}

ViewStateCheck checkViewState(const nlohmann::json& body) {
  ViewStateCheck out;
  if (!body.is_object()) return {{}, "A view must be a JSON object."};
  // Starting from an empty object and copying only known keys means unknown keys are silently left
  // out of the result.
  out.value = nlohmann::json::object();
  // Returns a new check with an empty value, so settings already copied into `out` do not leak out
  // with an error.
  auto refuse = [](std::string message) { return ViewStateCheck{{}, std::move(message)}; };

  // Returns an empty string both for an absent key and for a valid one, which it also copies into
  // `out`; otherwise it returns the message. `options` only feeds that message while `valid`
  // decides, so the two must be changed together.
  const auto enumField = [&](const char* key, std::initializer_list<std::string_view> options,
                             bool (*valid)(std::string_view)) -> std::string {
    if (!body.contains(key)) return {};
    const auto& v = body[key];
    // The type test has to come first, because `get_ref` throws when the value is not a string.
    if (!v.is_string() || !valid(v.get_ref<const std::string&>())) {
      return concat({"`", key, "` must be one of ", joined(options), "."});
    }
    out.value[key] = v;
    return {};
  };

  // These names repeat `kSortModes` for the message; a new mode has to be added in both places.
  if (auto e = enumField("sort",
                         {"modified-desc", "modified-asc", "created-desc", "created-asc", "manual",
                          "priority-desc", "priority-asc", "effort-asc", "effort-desc"},
                         isSortMode);
      !e.empty()) {
    return refuse(e);
  }
  for (const char* key : {"completed", "hidden"}) {
    if (!body.contains(key)) continue;
    if (!body[key].is_boolean()) return refuse(concat({"`", key, "` must be true or false."}));
    out.value[key] = body[key];
  }
  if (body.contains("fields")) {
    const auto& fields = body["fields"];
    if (!fields.is_object()) return refuse("`fields` must be an object.");
    // Filtered like the outer object. An empty `fields` is kept as an empty object, not dropped.
    nlohmann::json kept = nlohmann::json::object();
    for (const auto field : kFields) {
      const std::string key{field};
      if (!fields.contains(key)) continue;
      if (!fields[key].is_boolean()) {
        return refuse(concat({"`fields.", key, "` must be true or false."}));
      }
      kept[key] = fields[key];
    }
    out.value["fields"] = kept;
  }
  if (body.contains("fieldOrder")) {
    const auto& order = body["fieldOrder"];
    if (!order.is_array()) return refuse("`fieldOrder` must be an array of field names.");
    std::vector<std::string> names;
    for (const auto& name : order) {
      if (!name.is_string()) return refuse("`fieldOrder` must be an array of field names.");
      names.push_back(name.get<std::string>());
    }
    // The stored order always names all three fields: an empty array becomes "due", "status",
    // "assignee".
    out.value["fieldOrder"] = normaliseFieldOrder(names);
  }
  if (auto e = enumField("groupBy", {"none", "status", "date", "priority"},
                         [](std::string_view v) {
                           return v == "none" || v == "status" || v == "date" || v == "priority";
                         });
      !e.empty()) {
    return refuse(e);
  }
  // Checked separately from `groupBy`, whose accepted values differ; only "status" is shared.
  if (auto e = enumField("boardGroupBy", {"status", "list", "status_swimlane"},
                         [](std::string_view v) {
                           return v == "status" || v == "list" || v == "status_swimlane";
                         });
      !e.empty()) {
    return refuse(e);
  }
  if (auto e = enumField("boardDensity", {"normal", "compact"},
                         [](std::string_view v) { return v == "normal" || v == "compact"; });
      !e.empty()) {
    return refuse(e);
  }
  return out;
}

}  // namespace tuvo::domain
