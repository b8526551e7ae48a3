/*
 * Moves a task to another parent, list or index in one write and answers it as stored afterwards.
 * Of `fields` only the parent and the list are used.
 */
#include "commands/task_writes.hpp"
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

store::TaskRead reparent_task(const Actor& actor, const std::string& id, const TaskFields& fields,
                              std::optional<long long> index) {
  const WriteClock clock;
  auto task = actor.db.write([&](soci::session& sql) {
    // `before` keeps the old state while place_task changes the copy; save_task_row is given both.
    const store::TaskRow before = reads::owned_task(sql, actor.user_id, id).task;
    store::TaskRow row = before;
    Placement placement;
    placement.parent = fields.parent_task_id;
    placement.list = fields.list_id;
    placement.index = index;
    place_task(sql, actor.user_id, row, placement, false, clock);
    row.updated_at = clock.text;
    save_task_row(actor, sql, before, row, clock);
    return reads::owned_task(sql, actor.user_id, row.id);
  });
  actor.publish(events::scope::tasks);
  return task;
}

}  // namespace tuvo::commands
