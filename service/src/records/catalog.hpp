#pragma once
// Every described record's JSON Schema, by record name, for the API document.
#include <nlohmann/json.hpp>

namespace tuvo::records {

// {"Task": {…}, "TaskNode": {…}, "ListNode": {…}, …}
nlohmann::json record_schemas();

}  // namespace tuvo::records
