/*
 * Sets or clears a task's next-action mark and publishes "tasks", even if the mark already had
 * that value.
 */
#include "commands/task_writes.hpp"
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

store::TaskRead set_next_action(const Actor& actor, const std::string& id, bool is_next_action) {
  const WriteClock clock;
  auto task = actor.db.write([&](soci::session& sql) {
    const store::TaskRow before = reads::owned_task(sql, actor.user_id, id).task;
    // A copy, because save_task_row needs the unchanged row beside the new one.
    store::TaskRow row = before;
    row.is_next_action = is_next_action;
    row.updated_at = clock.text;
    save_task_row(actor, sql, before, row, clock);
    // The caller gets a TaskRead, not the bare row.
    return reads::owned_task(sql, actor.user_id, row.id);
  });
  actor.publish(events::scope::tasks);
  return task;
}

}  // namespace tuvo::commands
