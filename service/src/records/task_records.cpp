#include "records/task_records.hpp"

#include <cmath>

namespace tuvo::api {

namespace {

void write_task_fields(JsonWriter& out, const store::TaskRead& read) {
  const store::TaskRow& t = read.task;
  out.key("id").string(t.id);
  out.key("title").string(t.title);
  out.key("description").string(t.description);
  out.key("listId").string_or_null(t.list_id);
  out.key("parentTaskId").string_or_null(t.parent_task_id);
  out.key("statusId").string_or_null(t.status_id);
  out.key("priority").integer(t.priority);
  out.key("position").number(t.position);
  out.key("dueAt").string_or_null(t.due_at);
  out.key("startAt").string_or_null(t.start_at);
  out.key("completedAt").string_or_null(t.completed_at);
  out.key("hideUntil").string_or_null(t.hide_until);
  out.key("remindAt").string_or_null(t.remind_at);
  out.key("contextTags").raw(t.context_tags);
  if (t.effort) {
    out.key("effort").integer(*t.effort);
  } else {
    out.key("effort").null();
  }
  out.key("isNextAction").boolean(t.is_next_action);
  if (t.recurrence) {
    out.key("recurrence").raw(*t.recurrence);
  } else {
    out.key("recurrence").null();
  }
  out.key("type").string_or_null(t.task_type);
  out.key("bestTime").string_or_null(t.best_time);
  out.key("assigneeId").string_or_null(t.assignee_id);
  out.key("createdAt").string(t.created_at);
  out.key("updatedAt").string(t.updated_at);
  out.key("subtaskCount").integer(read.subtask_count);
}

nlohmann::json nullable(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Whole positions as integers (3, not 3.0), like the task records.
nlohmann::json number(double value) {
  if (std::nearbyint(value) == value && std::fabs(value) <= 9007199254740992.0) {
    return static_cast<long long>(value);
  }
  return value;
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

void write_task_node(JsonWriter& out, const std::vector<store::TaskRead>& rows,
                     const domain::Forest& forest, std::size_t index) {
  out.begin_object();
  write_task_fields(out, rows[index]);
  out.key("children").begin_array();
  for (const std::size_t child : forest.children[index]) {
    write_task_node(out, rows, forest, child);
  }
  out.end_array();
  out.end_object();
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
    view = nlohmann::json::parse(*list.default_view, nullptr, false);
    if (view.is_discarded()) view = nullptr;
  }
  nlohmann::json node = {
      {"id", list.id},
      {"name", list.name},
      {"parentListId", nullable(list.parent_id)},
      {"children", std::move(children)},
      {"isFolder", list.is_folder},
      {"workspaceId", nullable(list.workspace_id)},
      {"color", nullable(list.color)},
      {"icon", nullable(list.icon)},
      {"access", "owner"},
      {"shared", false},
      {"sharedBy", nullptr},
      {"openTaskCount", open_task_count},
      {"isProject", list.is_project},
      {"projectStatus", list.project_status},
      {"outcome", list.outcome},
      {"goalId", nullable(list.goal_id)},
      {"moveCompletedToStatus", list.move_completed_to_status},
      {"notifyTaskAdded", list.notify_task_added},
      {"notifyTaskCompleted", list.notify_task_completed},
      {"defaultView", std::move(view)},
  };
  if (list.archived) node["isArchived"] = true;
  return node;
}

nlohmann::json status_record(const store::StatusRow& s) {
  return {{"id", s.id},
          {"name", s.name},
          {"listId", nullable(s.list_id)},
          {"position", number(s.position)},
          {"color", nullable(s.color)},
          {"isCompleted", s.is_completed},
          {"canonicalKey", nullable(s.canonical_key)}};
}

nlohmann::json task_type_record(const store::TaskTypeRow& y) {
  return {{"id", y.id},
          {"name", y.name},
          {"color", y.color},
          {"bestTime", nullable(y.best_time)},
          {"position", number(y.position)},
          {"taskCount", y.task_count}};
}

nlohmann::json workspace_record(const store::WorkspaceView& w) {
  return {{"id", w.id},
          {"name", w.name},
          {"iconUrl", nullable(w.icon_url)},
          {"isPersonal", w.is_personal},
          {"role", w.is_owner ? "owner" : "member"},
          {"memberCount", w.member_count},
          {"ownerEmail", nullable(w.owner_email)}};
}

}  // namespace tuvo::api
