/*
 * Removes the link between a task and a note, checking first, in the same transaction, that the
 * task is the user's. Subscribers hear of it after the commit, and only if a link was really
 * removed.
 */
#include "commands/task_details.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void unlink_task_note(const Actor& actor, const std::string& task_id, const std::string& note_id) {
  const bool unlinked = actor.db.write([&](soci::session& sql) {
    reads::owned_task(sql, actor.user_id, task_id);
    return store::delete_note_link(sql, task_id, note_id);
  });
  if (unlinked) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
