/*
 * Applies a partial change to one of the user's task types and carries a new name over to the
 * tasks, which refer to their type by name. Renaming the type and its tasks in one transaction
 * keeps a task from pointing at a name that no longer exists.
 */
#include "commands/task_types.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

store::TaskTypeRow update_task_type(const Actor& actor, const std::string& id,
                                    const TaskTypePatch& patch) {
  auto updated = actor.db.write([&](soci::session& sql) {
    const std::string& user = actor.user_id;
    auto row = reads::owned_task_type(sql, user, id);
    // Kept before the patch, since the tasks can only be found by the old name.
    const std::string old_name = row.name;
    if (patch.name) row.name = *patch.name;
    if (patch.color) row.color = *patch.color;
    if (patch.best_time) row.best_time = *patch.best_time;
    if (patch.position) row.position = *patch.position;
    // The type's own id is passed along so that keeping its present name is not taken for a clash
    // with itself.
    require_unique_type_name(sql, user, row.name, row.id);
    row.updated_at = now_instant();
    store::update_task_type(sql, row);
    if (row.name != old_name) {
      store::rename_type_on_tasks(sql, user, old_name, row.name, row.updated_at);
    }
    return reads::owned_task_type(sql, user, row.id);
  });
  actor.publish(events::scope::tasks);
  return updated;
}

}  // namespace tuvo::commands
