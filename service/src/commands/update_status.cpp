/*
 * Applies a partial change to one of the user's statuses and keeps its set to a single completed
 * column. The patched row and the clearing of the others commit together, and the event follows
 * the commit.
 */
#include "commands/statuses.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

store::StatusRow update_status(const Actor& actor, const std::string& id,
                               const StatusPatch& patch) {
  const auto status = actor.db.write([&](soci::session& sql) {
    auto row = reads::owned_status(sql, actor.user_id, id);
    if (patch.name) row.name = *patch.name;
    if (patch.color) row.color = *patch.color;
    if (patch.canonical_key) row.canonical_key = *patch.canonical_key;
    if (patch.is_completed) row.is_completed = *patch.is_completed;
    if (patch.position) row.position = *patch.position;
    row.updated_at = now_instant();
    store::update_status(sql, row);
    // Tests the resulting row, not the patch, so it also runs when a column that was already
    // completed is merely renamed. Both writes carry the same timestamp.
    if (row.is_completed) store::clear_other_completed(sql, row, row.updated_at);
    return row;
  });
  actor.publish(events::scope::statuses);
  return status;
}

}  // namespace tuvo::commands
