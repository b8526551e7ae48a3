/*
 * Adds a status behind those its owner already has for the same list, and publishes statuses once
 * the write has returned.
 */
#include <cmath>

#include "commands/statuses.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

store::StatusRow create_status(const Actor& actor, const NewStatus& status) {
  // Comes before the write so that any status it stores counts when the new position is worked
  // out.
  seed_statuses(actor);
  store::StatusRow row;
  row.id = new_uuid();
  row.owner_id = actor.user_id;
  row.name = status.name;
  row.color = status.color;
  row.canonical_key = status.canonical_key;
  row.is_completed = status.is_completed;
  row.created_at = row.updated_at = now_instant();
  actor.db.write([&](soci::session& sql) {
    if (status.list_id) row.list_id = reads::owned_list(sql, row.owner_id, *status.list_id).id;
    const auto max = store::max_status_position(sql, row.owner_id, row.list_id);
    // With no status yet the position is 0; a highest of 2.5 gives 3.
    row.position = max ? std::floor(*max) + 1 : 0;
    store::insert_status(sql, row);
    // Shares the write, so the new completed status and the change to the others commit together.
    if (row.is_completed) store::clear_other_completed(sql, row, row.updated_at);
  });
  actor.publish(events::scope::statuses);
  return row;
}

}  // namespace tuvo::commands
