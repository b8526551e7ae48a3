/*
 * Records that one of the actor's tasks waits on another. Inside one write it checks ownership of
 * both tasks, then self-reference, an existing link, a cycle and the limit, and finally stores the
 * link with its history entry. Windows are told only when a new link was stored.
 */
#include "commands/task_details.hpp"
#include "commands/task_writes.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "reads/task_details.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void add_dependency(const Actor& actor, const std::string& task_id,
                    const std::string& depends_on_id) {
  const WriteClock clock;
  const bool added = actor.db.write([&](soci::session& sql) {
    const std::string& user = actor.user_id;
    const auto task = reads::owned_task(sql, user, task_id).task;
    const auto blocker = reads::owned_task(sql, user, depends_on_id).task;
    if (task.id == blocker.id) {
      throw http::ApiError::bad_request("INVALID_DEPENDENCY", "A task can't wait on itself.",
                                        nlohmann::json{{"field", "dependsOnId"}});
    }
    const auto current = store::dependencies_of(sql, user, task_id);
    for (const auto& d : current) {
      // A repeated link ends here, before the cycle and limit tests, so a replay succeeds quietly
      // even when the task is already at its limit.
      if (d.id == blocker.id) return false;
    }
    // The new link closes a loop when the blocker already reaches this task. With a waiting on b
    // and b on c, making c wait on a is refused because a reaches c.
    if (store::waits_on(sql, user, blocker.id, task.id)) {
      throw http::ApiError::conflict(
          "DEPENDENCY_CYCLE",
          "\"" + blocker.title + "\" already waits on this task, so this task can't wait on it.");
    }
    if (static_cast<long long>(current.size()) >= kMaxDependencies) {
      throw http::ApiError::conflict("TOO_MANY_DEPENDENCIES",
                                     "A task can wait on at most 100 tasks.");
    }
    store::insert_dependency(sql, user, task.id, blocker.id, clock.text);
    record_task_activity(actor, sql, task.id,
                         {domain::editedEntry("dependsOn", "Blocked by", std::nullopt, blocker.id)},
                         clock);
    return true;
  });
  if (added) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
