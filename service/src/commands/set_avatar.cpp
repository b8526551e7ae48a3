/*
 * Stores the actor's avatar address, or nothing when none is given, in one transaction and without
 * publishing an event.
 */
#include "commands/accounts.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void set_avatar(const Actor& actor, const std::optional<std::string>& avatar_url) {
  const auto now = now_instant();
  actor.db.write(
      [&](soci::session& sql) { store::set_avatar_url(sql, actor.user_id, avatar_url, now); });
}

}  // namespace tuvo::commands
