/*
 * Applies a patch to a task: placement first, then the plain fields, then completion, all on one
 * working copy that is saved once. The untouched `before` goes along to the save, which has both
 * states to tell what changed. Everything shares one clock reading.
 */
#include "commands/task_writes.hpp"
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

store::TaskRead update_task(const Actor& actor, const std::string& id, const TaskFields& fields) {
  const WriteClock clock;
  auto task = actor.db.write([&](soci::session& sql) {
    const std::string& user = actor.user_id;
    const store::TaskRow before = reads::owned_task(sql, user, id).task;
    store::TaskRow row = before;
    // Placing comes before apply_fields, so the other fields are applied to a row that already has
    // its new list and parent.
    if (fields.parent_task_id || fields.list_id || fields.position) {
      Placement placement;
      placement.parent = fields.parent_task_id;
      placement.list = fields.list_id;
      placement.position = fields.position;
      place_task(sql, user, row, placement, false, clock);
    }
    apply_fields(sql, user, row, fields);
    std::optional<bool> completed = fields.completed;
    // An explicit `completed` wins. Otherwise only the presence of a `completed_at` value counts:
    // a time completes the task, an explicit null reopens it.
    if (!completed && fields.completed_at) completed = fields.completed_at->has_value();
    if (completed) {
      if (*completed) {
        mark_completed(actor, sql, row, clock);
      } else {
        mark_reopened(sql, row, clock);
      }
    }
    row.updated_at = clock.text;
    save_task_row(actor, sql, before, row, clock);
    // Read again so that the answer has the form that reads return.
    return reads::owned_task(sql, user, row.id);
  });
  actor.publish(events::scope::tasks);
  return task;
}

}  // namespace tuvo::commands
