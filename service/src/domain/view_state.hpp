// Saved views of a list: the remembered view mode and the ListViewState record.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace tuvo::domain {

bool isListViewMode(std::string_view mode);  // "list", "board", "gantt"
bool isSortMode(std::string_view mode);

struct ViewStateCheck {
  nlohmann::json value;  // the state with only its known keys, when ok
  std::string error;     // why the body was refused, when not
  bool ok() const { return error.empty(); }
};

// Checks a ListViewState body: `sort` (a sort mode), `completed`, `hidden` (booleans), `fields`
// (`due`, `status`, `assignee`: booleans), `fieldOrder` (those names; unknown and repeated names
// dropped, missing ones inserted at their default place), `groupBy` ("none", "status", "date",
// "priority"), `boardGroupBy` ("status", "list", "status_swimlane"), `boardDensity` ("normal",
// "compact"). Every key is optional; unknown keys are dropped; a known key with a wrong value
// refuses the whole body.
ViewStateCheck checkViewState(const nlohmann::json& body);

// fieldOrder normalised: known names once each, the missing ones inserted before the first placed
// name whose default place comes after theirs, else at the end.
std::vector<std::string> normaliseFieldOrder(const std::vector<std::string>& order);

}  // namespace tuvo::domain
