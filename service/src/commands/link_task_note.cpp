/*
 * Links a note to a task in one transaction, after looking both up under the user's id. The task
 * change is published only when the insert answers true, so a call that links nothing new needn't
 * refresh any window.
 */
#include "commands/task_details.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/notes.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void link_task_note(const Actor& actor, const std::string& task_id, const std::string& note_id) {
  const WriteClock clock;
  const bool linked = actor.db.write([&](soci::session& sql) {
    reads::owned_task(sql, actor.user_id, task_id);
    if (!store::find_note(sql, actor.user_id, note_id)) {
      throw http::ApiError::not_found("Note not found.");
    }
    return store::insert_note_link(sql, actor.user_id, task_id, note_id, clock.text);
  });
  if (linked) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
