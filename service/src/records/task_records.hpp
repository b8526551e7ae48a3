#pragma once
// The records of the task area as the client reads them: Task and TaskNode (written straight to
// text, they are the large reads), ListNode, Status, TaskType and Workspace.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api_core/json_writer.hpp"
#include "domain/forest.hpp"
#include "http/response.hpp"
#include "store/lists.hpp"
#include "store/statuses.hpp"
#include "store/task_types.hpp"
#include "store/tasks.hpp"
#include "store/workspaces.hpp"

namespace tuvo::api {

// An answer whose body is already JSON text.
http::Response json_text(std::string body, int status = 200);

void write_task(JsonWriter& out, const store::TaskRead& task);
// The task's fields followed by "children" (its subtree), one TaskNode.
void write_task_node(JsonWriter& out, const std::vector<store::TaskRead>& rows,
                     const domain::Forest& forest, std::size_t index);

http::Response task_response(const store::TaskRead& task, int status = 200);
http::Response tasks_response(const std::vector<store::TaskRead>& tasks);
// The forest's roots as an array of TaskNode.
http::Response task_tree_response(const std::vector<store::TaskRead>& rows,
                                  const domain::Forest& forest);

// Forest rows (id, parent, position, creation) for tasks, all included.
std::vector<domain::ForestRow> task_forest_rows(const std::vector<store::TaskRead>& rows);

nlohmann::json list_node(const store::ListRow& list, int open_task_count,
                         nlohmann::json children = nlohmann::json::array());
nlohmann::json status_record(const store::StatusRow& status);
nlohmann::json task_type_record(const store::TaskTypeRow& type);
nlohmann::json workspace_record(const store::WorkspaceView& workspace);

}  // namespace tuvo::api
