/*
 * Deletes a list and the tasks in it in one write, then publishes the scopes this touches.
 */
#include "commands/lists.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void delete_list(const Actor& actor, const std::string& id) {
  actor.db.write([&](soci::session& sql) {
    const auto list = reads::owned_list(sql, actor.user_id, id);
    // Has to precede the list's deletion, since the tasks are found through their lists and their
    // ids must be recorded.
    store::tombstone_tasks_of_lists(sql, actor.user_id, list.id, now_instant());
    store::delete_list(sql, actor.user_id, list.id);
  });
  actor.publish(events::scope::lists);
  actor.publish(events::scope::tasks);
  actor.publish(events::scope::statuses);
}

}  // namespace tuvo::commands
