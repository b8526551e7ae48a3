/*
 * Copies the fields present in a patch onto a task row in memory, leaving absent ones untouched;
 * the row is not stored here. patch_task calls place_task before this, because the status and
 * assignee checks read row.list_id and must see the list the task ends up in.
 */
#include "commands/task_rules.hpp"

#include "domain/statuses.hpp"
#include "reads/owned.hpp"
#include "store/statuses.hpp"
#include "store/workspaces.hpp"

namespace tuvo::commands {

namespace {

// The outer optional tells whether the patch names the field, the inner one carries the value: an
// explicit null clears the column, an absent field keeps it.
template <class T>
void set_if(std::optional<T>& target, const std::optional<std::optional<T>>& value) {
  if (value) target = *value;
}

// Users may always assign themselves. Anyone else must work in the workspace of the task's list,
// so a task without a list accepts no other assignee.
bool assignable(soci::session& sql, const std::string& user_id, const std::string& assignee,
                const std::optional<std::string>& list_id) {
  if (assignee == user_id) return true;
  return list_id && store::works_in_list_workspace(sql, assignee, *list_id);
}

}  // namespace

void apply_fields(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                  const TaskFields& f) {
  if (f.title) row.title = *f.title;
  if (f.description) row.description = *f.description;
  if (f.priority) row.priority = *f.priority;
  set_if(row.due_at, f.due_at);
  set_if(row.start_at, f.start_at);
  set_if(row.hide_until, f.hide_until);
  set_if(row.remind_at, f.remind_at);
  if (f.context_tags) row.context_tags = *f.context_tags;
  set_if(row.effort, f.effort);
  if (f.is_next_action) row.is_next_action = *f.is_next_action;
  if (f.recurrence) {
    row.recurrence =
        *f.recurrence ? std::optional(api::recurrence_json(**f.recurrence)) : std::nullopt;
  }
  // A new schedule starts a new series: its origin is read from the next anchor.
  if (f.recurrence || f.due_at || f.start_at) row.recurrence_origin.reset();
  set_if(row.task_type, f.type);
  set_if(row.best_time, f.best_time);
  if (f.status_id) {
    if (*f.status_id) {
      const auto status = reads::owned_status(sql, user_id, **f.status_id);
      row.status_id = domain::statusOnBoard(store::status_infos_of_owner(sql, user_id),
                                            store::status_info(status), row.list_id);
    } else {
      row.status_id.reset();
    }
    row.status_before_completion.reset();
  }
  if (f.assignee_id) {
    if (*f.assignee_id && !assignable(sql, user_id, **f.assignee_id, row.list_id)) {
      api::invalid_field("assigneeId", "The assignee must be one of the list's workspace people.");
    }
    row.assignee_id = *f.assignee_id;
  }
}

}  // namespace tuvo::commands
