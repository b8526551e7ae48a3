/*
 * Takes a task out of one list in a single write, by one of two ways. Leaving the home list goes
 * through move_task_home, which saves the task row; leaving another list deletes the membership
 * and records the activity here. If the task was in neither, nothing is published; otherwise
 * "tasks" is, followed by "lists" when the home changed.
 */
#include <algorithm>

#include "commands/task_details.hpp"
#include "commands/task_writes.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void remove_task_list(const Actor& actor, const std::string& task_id, const std::string& list_id) {
  const WriteClock clock;
  bool home_changed = false;
  const bool removed = actor.db.write([&](soci::session& sql) {
    const auto task = reads::owned_task(sql, actor.user_id, task_id).task;
    const auto others = store::extra_memberships(sql, actor.user_id, task_id);
    if (task.list_id == list_id) {
      // The first of the other lists becomes the home list, with the task's status there.
      const auto next =
          others.empty() ? std::optional<store::MembershipRow>() : std::optional(others.front());
      // With no other list left, list and status are both passed as null.
      move_task_home(actor, sql, task, next ? std::optional(next->list_id) : std::nullopt,
                     next ? next->status_id : std::nullopt, clock);
      home_changed = true;
      return true;
    }
    const bool member =
        std::any_of(others.begin(), others.end(),
                    [&](const store::MembershipRow& m) { return m.list_id == list_id; });
    if (!member) return false;
    store::delete_membership(sql, task_id, list_id);
    record_task_activity(actor, sql, task_id,
                         {domain::editedEntry("lists", "Lists", list_id, std::nullopt)}, clock);
    return true;
  });
  if (!removed) return;
  actor.publish(events::scope::tasks);
  if (home_changed) actor.publish(events::scope::lists);
}

}  // namespace tuvo::commands
