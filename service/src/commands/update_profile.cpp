/*
 * Sets the display name and the bio, each only when given, in one transaction and with one shared
 * timestamp.
 */
#include "commands/accounts.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void update_profile(const Actor& actor, const ProfilePatch& patch) {
  const auto now = now_instant();
  actor.db.write([&](soci::session& sql) {
    if (patch.display_name) store::set_display_name(sql, actor.user_id, *patch.display_name, now);
    if (patch.bio) store::set_bio(sql, actor.user_id, *patch.bio, now);
  });
}

}  // namespace tuvo::commands
