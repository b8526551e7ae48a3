#pragma once
// Reading Goal and KeyResult fields from request bodies. Every field is optional; a present field
// with a wrong type or value answers 400 (INVALID_FIELD, with the field's name in `details`).
// Computed fields (progress, stats, linkedTasks, …) and unknown keys are ignored.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/zone.hpp"
#include "records/task_input.hpp"

namespace tuvo::api {

struct GoalFields {
  std::optional<std::string> name;  // trimmed, not empty
  std::optional<std::string> description;
  std::optional<Nullable<std::string>> icon;
  std::optional<Nullable<std::string>> color;
  std::optional<std::string> mode;                   // "okr" or "simple"
  std::optional<Nullable<std::string>> target_date;  // wire instant; "" and null are none
  std::optional<bool> is_archived;
};

// `targetDate` is a day "YYYY-MM-DD" (its end in `zone` becomes the instant) or an instant.
GoalFields read_goal_fields(const nlohmann::json& body, const domain::Zone& zone);

struct KeyResultFields {
  std::optional<std::string> title;  // trimmed, not empty
  std::optional<std::string> kind;   // "metric", "task" or "list"
  std::optional<double> start_value;
  std::optional<double> target_value;
  std::optional<double> current_value;
  std::optional<std::string> unit;
  // `linkedTaskIds`, or the single `linkedTaskId` when the array is absent; duplicates dropped.
  std::optional<std::vector<std::string>> linked_task_ids;
  std::optional<Nullable<std::string>> linked_list_id;
};

KeyResultFields read_key_result_fields(const nlohmann::json& body);

// The end of the local day `day` ("YYYY-MM-DD") in `zone`, in the wire form; nothing for anything
// that is not a calendar day.
std::optional<std::string> end_of_local_day(std::string_view day, const domain::Zone& zone);

}  // namespace tuvo::api
