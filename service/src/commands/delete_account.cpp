/*
 * Deletes the user in the database first, then ends the session and drops what the session store
 * holds for them. The event is published before this session's own stream is closed.
 */
#include "auth/sessions.hpp"
#include "commands/accounts.hpp"
#include "events/events.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

void delete_account(const Actor& actor, auth::Sessions& sessions, const std::string& session_token,
                    const std::string& session_id) {
  actor.db.write([&](soci::session& sql) { store::delete_user(sql, actor.user_id); });
  sessions.end(session_token);
  sessions.forget_user(actor.user_id);
  actor.publish(events::scope::all);
  actor.events.close_session(session_id);
}

}  // namespace tuvo::commands
