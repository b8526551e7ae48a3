#include "records/catalog.hpp"

#include "records/descriptions.hpp"
#include "records/record_schema.hpp"

namespace tuvo::records {

namespace {

// A task with its subtasks, as the tree reads answer.
constexpr std::string_view kTaskNode =
    R"({"allOf":[{"$ref":"#/components/schemas/Task"},{"type":"object","required":["children"],)"
    R"("properties":{"children":{"type":"array",)"
    R"("items":{"$ref":"#/components/schemas/TaskNode"}}}}]})";

}  // namespace

nlohmann::json record_schemas() {
  nlohmann::json out = nlohmann::json::object();
  const auto add = [&](const auto& record) { out[std::string(record.name)] = schema_of(record); };
  add(task_description());
  add(list_description());
  add(status_description());
  add(task_type_description());
  add(workspace_description());
  add(label_description());
  add(view_mode_description());
  add(view_state_description());
  add(preference_description());
  add(user_description());
  out["TaskNode"] = nlohmann::json::parse(kTaskNode);
  out["ListViewState"] = nlohmann::json::parse(view_state_schema());
  return out;
}

}  // namespace tuvo::records
