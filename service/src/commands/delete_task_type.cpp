/*
 * Deletes a task type after owned_task_type has checked it for this user, and publishes the change
 * under tasks.
 */
#include "commands/task_types.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

void delete_task_type(const Actor& actor, const std::string& id) {
  actor.db.write([&](soci::session& sql) {
    reads::owned_task_type(sql, actor.user_id, id);
    store::delete_task_type(sql, actor.user_id, id);
  });
  actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
