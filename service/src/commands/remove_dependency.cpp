/*
 * Removes one dependency of a task the user owns and records that in the task's activity. Both
 * happen in the same write, so the history cannot show a removal that was rolled back. When there
 * was no such dependency, nothing is recorded or published.
 */
#include "commands/task_details.hpp"
#include "commands/task_writes.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void remove_dependency(const Actor& actor, const std::string& task_id,
                       const std::string& depends_on_id) {
  const WriteClock clock;
  const bool removed = actor.db.write([&](soci::session& sql) {
    reads::owned_task(sql, actor.user_id, task_id);
    if (!store::delete_dependency(sql, task_id, depends_on_id)) return false;
    record_task_activity(
        actor, sql, task_id,
        {domain::editedEntry("dependsOn", "Blocked by", depends_on_id, std::nullopt)}, clock);
    return true;
  });
  if (removed) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
