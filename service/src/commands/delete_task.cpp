/*
 * Deletes a task with its subtasks, and accepts the same delete sent twice.
 */
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

bool delete_task(const Actor& actor, const std::string& id) {
  const WriteClock clock;
  const bool deleted = actor.db.write([&](soci::session& sql) {
    if (store::find_task(sql, actor.user_id, id)) {
      store::delete_task_subtree(sql, actor.user_id, id, clock.text);
      return true;
    }
    // An id deleted earlier answers false without an event, so a client can safely repeat the
    // request; an id this user never had is a 404.
    if (store::is_tombstoned(sql, actor.user_id, id)) return false;
    throw http::ApiError::not_found("Task not found.");
  });
  if (deleted) actor.publish(events::scope::tasks);
  return deleted;
}

}  // namespace tuvo::commands
