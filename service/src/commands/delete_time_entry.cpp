/*
 * Deletes a recorded time entry and publishes time once the write has returned.
 */
#include "commands/time_tracking.hpp"
#include "commands/timer_session.hpp"
#include "http/api_error.hpp"

namespace tuvo::commands {

void delete_time_entry(const Actor& actor, const std::string& entry_id) {
  actor.db.write([&](soci::session& sql) {
    // Reports whether a row was deleted, so the timer is looked up only after a miss.
    if (store::delete_time_entry(sql, actor.user_id, entry_id)) return;
    const auto timer = store::find_focus_timer(sql, actor.user_id);
    // A running session has an id but no entry to delete yet, so it gets a 409 instead of the 404
    // below.
    if (timer && timer->session_id == entry_id) {
      throw http::ApiError::conflict("TIMER_RUNNING",
                                     "This session is still running. Stop the timer first.");
    }
    throw http::ApiError::not_found("Time entry not found.");
  });
  actor.publish(events::scope::time);
}

}  // namespace tuvo::commands
