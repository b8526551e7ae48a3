/*
 * Archives or unarchives a list the actor owns by rewriting its row with the flag and a new update
 * time. It writes and publishes even when the flag already had that value.
 */
#include "commands/lists.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void archive_list(const Actor& actor, const std::string& id, bool archived) {
  actor.db.write([&](soci::session& sql) {
    auto row = reads::owned_list(sql, actor.user_id, id);
    row.archived = archived;
    row.updated_at = now_instant();
    store::update_list(sql, row);
  });
  actor.publish(events::scope::lists);
}

}  // namespace tuvo::commands
