/*
 * Deletes a status after moving its tasks on. Both targets are checked first, then each task gets
 * its new status and, if asked, its new list, and the status goes last. It is all one write, so a
 * refusal leaves nothing changed.
 */
#include "commands/statuses.hpp"
#include "commands/task_writes.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/tasks.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void delete_status(const Actor& actor, const std::string& id,
                   const std::optional<std::string>& reassign_to,
                   const std::optional<std::string>& move_to_list) {
  bool tasks_changed = false;
  actor.db.write([&](soci::session& sql) {
    const std::string& user = actor.user_id;
    const auto status = reads::owned_status(sql, user, id);
    std::optional<store::StatusRow> target;
    if (reassign_to) {
      target = reads::owned_status(sql, user, *reassign_to);
      // Tasks moved into the status being deleted would end up pointing at a row that is gone.
      if (target->id == status.id) {
        throw http::ApiError::bad_request("INVALID_QUERY",
                                          "A column's tasks can't be moved into the same column.",
                                          nlohmann::json{{"field", "reassignTo"}});
      }
    }
    std::optional<std::string> list;
    // Refuses a folder too, as folders hold no tasks.
    if (move_to_list) list = reads::task_list(sql, user, *move_to_list).id;

    const WriteClock clock;
    const auto& now = clock.text;
    for (auto& read : store::tasks_with_status(sql, user, status.id)) {
      // A copy, because task refers into read and is changed in place; save_task_row needs both
      // states.
      const store::TaskRow before = read.task;
      store::TaskRow& task = read.task;
      if (list && task.list_id != list) {
        // Runs while task.list_id still holds the old list, which is passed as the source.
        store::move_subtree_list(sql, user, task.id, task.list_id, list, now);
        task.list_id = list;
        // A subtask may not sit in another list than its parent. With the parent in Home and the
        // task sent to Work, the link is cut; with the parent in Work it stays.
        if (task.parent_task_id && read.parent_list_id != list) task.parent_task_id.reset();
      }
      task.status_id = target ? std::optional(target->id) : std::nullopt;
      task.updated_at = now;
      save_task_row(actor, sql, before, task, clock);
      tasks_changed = true;
    }
    store::delete_status(sql, user, status.id);
  });
  actor.publish(events::scope::statuses);
  if (tasks_changed) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
