/*
 * Collects the record schemas into one JSON object keyed by record name. Described rows go through
 * schema_of, hand-written shapes are parsed from JSON text, and several areas add their group
 * through a function of their own. The schemas point at one another by these names, so renaming an
 * entry means renaming the references to it as well.
 */
#include "records/catalog.hpp"

#include "records/calendar_schemas.hpp"
#include "records/descriptions.hpp"
#include "records/planning_records.hpp"
#include "records/record_schema.hpp"
#include "records/search_records.hpp"
#include "records/task_detail_records.hpp"
#include "records/time_records.hpp"

namespace tuvo::records {

namespace {

// A task with its subtasks, as the tree reads answer.
constexpr std::string_view kTaskNode =
    R"({"allOf":[{"$ref":"#/components/schemas/Task"},{"type":"object","required":["children"],)"
    R"("properties":{"children":{"type":"array",)"
    R"("items":{"$ref":"#/components/schemas/TaskNode"}}}}]})";

// Key result id → local day ("YYYY-MM-DD") → progress that day.
constexpr std::string_view kKeyResultHistory =
    R"({"type":"object","additionalProperties":{"type":"object",)"
    R"("additionalProperties":{"type":"integer","minimum":0,"maximum":100}}})";

}  // namespace

nlohmann::json record_schemas() {
  nlohmann::json out = nlohmann::json::object();
  // Generic because the descriptions have different row types. The record's name becomes the key,
  // and a second record with the same name would replace the first without an error.
  const auto add = [&](const auto& record) { out[std::string(record.name)] = schema_of(record); };
  add(task_description());
  add(list_description());
  add(status_description());
  add(task_type_description());
  add(workspace_description());
  add(attachment_description());
  add(note_description());
  add(note_summary_description());
  add(active_timer_description());
  add(time_entry_description());
  add_time_schemas(out);
  add(goal_description());
  add(key_result_description());
  // Written by hand because its keys are ids and days, not fixed field names.
  out["KeyResultHistory"] = nlohmann::json::parse(kKeyResultHistory);
  add_planning_schemas(out);
  out["TaskNode"] = nlohmann::json::parse(kTaskNode);
  // Merges by key: an entry already present under the same name is overwritten.
  out.update(calendar_schemas());
  add(label_description());
  add(view_mode_description());
  add(view_state_description());
  add(preference_description());
  add(user_description());
  add(membership_description());
  add(link_ref_description());
  add(task_ref_description());
  add(linked_note_description());
  add(comment_description());
  add(activity_description());
  add_task_detail_schemas(out);
  out["TaskNode"] = nlohmann::json::parse(kTaskNode);
  // ListNode's defaultView and the values of ListViewStates refer to this name.
  out["ListViewState"] = nlohmann::json::parse(view_state_schema());
  add_search_schemas(out);
  return out;
}

}  // namespace tuvo::records
