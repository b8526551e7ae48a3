#include "auth/sessions.hpp"
#include "commands/accounts.hpp"
#include "events/events.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void change_password(const Actor& actor, auth::Sessions& sessions, const std::string& session_id,
                     const std::string& hash) {
  const auto now = now_instant();
  actor.db.write(
      [&](soci::session& sql) { store::set_password_hash(sql, actor.user_id, hash, now); });
  // Other devices signed in with the old password are signed out; this one stays.
  for (const auto& id : sessions.end_all(actor.user_id, session_id)) {
    actor.events.close_session(id);
  }
}

}  // namespace tuvo::commands
