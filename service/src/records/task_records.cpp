/*
 * Writes tasks as flat arrays or nested trees, and builds the smaller records as JSON values. Both
 * task shapes use the same description, so they share the same field names. For a tree, the forest
 * holds indexes into the vector of rows, so that vector must keep its order until
 * task_tree_response is done. List and workspace records start from their descriptions and then
 * gain keys set by hand.
 */
#include "records/task_records.hpp"

#include <vector>

#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "util/bounded_json.hpp"

namespace tuvo::api {

namespace {

void write_task_fields(JsonWriter& out, const store::TaskRead& read) {
  records::write_fields(out, records::task_description(), read);
}

}  // namespace

http::Response json_text(std::string body, int status) {
  return http::Response::text(status, "application/json", std::move(body));
}

void write_task(JsonWriter& out, const store::TaskRead& task) {
  out.begin_object();
  write_task_fields(out, task);
  out.end_object();
}

// Subtasks nest as deeply as their owner made them, so the tree is written with a stack of its
// own rather than by recursion.
void write_task_node(JsonWriter& out, const std::vector<store::TaskRead>& rows,
                     const domain::Forest& forest, std::size_t index) {
  // A node whose object and children array are still open, with the position of the next child to
  // visit.
  struct Open {
    std::size_t row;
    std::size_t next_child = 0;
  };
  const auto begin = [&](std::size_t row) {
    out.begin_object();
    write_task_fields(out, rows[row]);
    out.key("children").begin_array();
  };
  std::vector<Open> stack{{index}};
  std::vector<bool> written(rows.size(), false);  // a cycle in stored data ends the branch
  written[index] = true;
  begin(index);
  while (!stack.empty()) {
    // This reference dies when push_back reallocates the stack, so next_child is advanced before
    // the push and the loop restarts after it. For a root with children B and C, B is opened,
    // finished and popped before C is opened.
    Open& top = stack.back();
    const auto& kids = forest.children[top.row];
    if (top.next_child < kids.size()) {
      const std::size_t child = kids[top.next_child++];
      if (written[child]) continue;
      written[child] = true;
      begin(child);
      stack.push_back({child});
      continue;
    }
    // Closes the two levels left open by begin, innermost first.
    out.end_array();
    out.end_object();
    stack.pop_back();
  }
}

http::Response task_response(const store::TaskRead& task, int status) {
  JsonWriter out(1024);
  write_task(out, task);
  return json_text(out.take(), status);
}

http::Response tasks_response(const std::vector<store::TaskRead>& tasks) {
  JsonWriter out(tasks.size() * 600 + 2);
  out.begin_array();
  for (const auto& task : tasks) write_task(out, task);
  out.end_array();
  return json_text(out.take());
}

http::Response task_tree_response(const std::vector<store::TaskRead>& rows,
                                  const domain::Forest& forest) {
  // Allows 20 more characters per row than tasks_response, enough for the 14 of an empty children
  // array with its key and comma.
  JsonWriter out(rows.size() * 620 + 2);
  out.begin_array();
  for (const std::size_t root : forest.roots) write_task_node(out, rows, forest, root);
  out.end_array();
  return json_text(out.take());
}

std::vector<domain::ForestRow> task_forest_rows(const std::vector<store::TaskRead>& rows) {
  std::vector<domain::ForestRow> out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    // A view into the row's own string, so the rows must stay alive and unchanged while the result
    // is in use.
    std::optional<std::string_view> parent;
    if (row.task.parent_task_id) parent = *row.task.parent_task_id;
    out.push_back(
        domain::ForestRow{row.task.id, parent, row.task.position, row.task.created_at, true});
  }
  return out;
}

nlohmann::json list_node(const store::ListRow& list, int open_task_count, nlohmann::json children) {
  nlohmann::json view = nullptr;
  if (list.default_view) {
    auto parsed = parse_bounded_json(*list.default_view);
    // A stored view that yields no value leaves null, so it does not stop the list from being
    // returned.
    if (parsed.value) view = std::move(*parsed.value);
  }
  nlohmann::json node = records::to_json(records::list_description(), list);
  // Set after to_json, so these values win over any described field with the same key.
  node["children"] = std::move(children);
  node["access"] = "owner";
  node["shared"] = false;
  node["sharedBy"] = nullptr;
  node["openTaskCount"] = open_task_count;
  node["defaultView"] = std::move(view);
  // Present only for archived lists; a client must read its absence as false.
  if (list.archived) node["isArchived"] = true;
  return node;
}

nlohmann::json status_record(const store::StatusRow& s) {
  return records::to_json(records::status_description(), s);
}

nlohmann::json task_type_record(const store::TaskTypeRow& y) {
  return records::to_json(records::task_type_description(), y);
}

nlohmann::json workspace_record(const store::WorkspaceView& w) {
  nlohmann::json out = records::to_json(records::workspace_description(), w);
  out["role"] = w.is_owner ? "owner" : "member";
  return out;
}

}  // namespace tuvo::api
