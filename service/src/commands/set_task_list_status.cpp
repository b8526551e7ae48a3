/*
 * Sets a task's status in one of its lists, by one of two routes. In the home list the task row
 * itself changes, through the same rules and save as a task edit; in another list only the
 * membership row does. Both routes report whether anything changed, and "tasks" is published on
 * that alone.
 */
#include <algorithm>

#include "commands/task_details.hpp"
#include "commands/task_rules.hpp"
#include "commands/task_writes.hpp"
#include "domain/statuses.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/statuses.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void set_task_list_status(const Actor& actor, const std::string& task_id,
                          const std::string& list_id, const std::optional<std::string>& status_id) {
  const WriteClock clock;
  const bool changed = actor.db.write([&](soci::session& sql) {
    const auto task = reads::owned_task(sql, actor.user_id, task_id).task;
    if (task.list_id == list_id) {
      // The home list's status is the task's own, under the task's rules.
      TaskFields fields;
      // The field is set even when status_id is empty, which clears the status instead of leaving
      // it.
      fields.status_id = Nullable<std::string>{status_id};
      store::TaskRow row = task;
      apply_fields(sql, actor.user_id, row, fields);
      // Compared after apply_fields, which may map the requested status to another id.
      if (row.status_id == task.status_id) return false;
      row.updated_at = clock.text;
      save_task_row(actor, sql, task, row, clock);
      return true;
    }
    const auto others = store::extra_memberships(sql, actor.user_id, task_id);
    const auto it = std::find_if(others.begin(), others.end(), [&](const store::MembershipRow& m) {
      return m.list_id == list_id;
    });
    if (it == others.end()) throw http::ApiError::not_found("This task is not in that list.");
    std::optional<std::string> status;
    if (status_id) {
      const auto chosen = reads::owned_status(sql, actor.user_id, *status_id);
      // The chosen status may belong to another board, so it is mapped onto this list's before it
      // is compared and stored.
      status = domain::statusOnBoard(store::status_infos_of_owner(sql, actor.user_id),
                                     store::status_info(chosen), list_id);
    }
    if (status == it->status_id) return false;
    store::set_membership_status(sql, task_id, list_id, status);
    return true;
  });
  if (changed) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
