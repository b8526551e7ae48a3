/*
 * Completes or reopens one of the actor's tasks and returns it as read back within the same write.
 */
#include "commands/task_writes.hpp"
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

store::TaskRead complete_task(const Actor& actor, const std::string& id, bool completed) {
  const WriteClock clock;
  bool changed = false;
  auto task = actor.db.write([&](soci::session& sql) {
    const store::TaskRow before = reads::owned_task(sql, actor.user_id, id).task;
    store::TaskRow row = before;
    // The helpers edit row and report whether anything changed. On false the save, the new update
    // time and the event are all skipped, which makes a replay harmless.
    changed = completed ? mark_completed(actor, sql, row, clock) : mark_reopened(sql, row, clock);
    if (changed) {
      row.updated_at = clock.text;
      save_task_row(actor, sql, before, row, clock);
    }
    return reads::owned_task(sql, actor.user_id, row.id);
  });
  if (changed) actor.publish(events::scope::tasks);
  return task;
}

}  // namespace tuvo::commands
