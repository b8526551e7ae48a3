/*
 * Stores the actor's view mode for one list and answers all of the actor's modes.
 */
#include "commands/views.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

std::vector<store::ViewModeRow> set_view_mode(const Actor& actor, const std::string& list_id,
                                              const std::string& view) {
  auto rows = actor.db.write([&](soci::session& sql) {
    // Called for its ownership check; the row isn't needed.
    reads::owned_list(sql, actor.user_id, list_id);
    store::put_view_mode(sql, {actor.user_id, list_id, view, now_instant()});
    // Read in the same transaction, so the answer includes the mode just written.
    return store::view_modes(sql, actor.user_id);
  });
  actor.publish(events::scope::lists);
  return rows;
}

}  // namespace tuvo::commands
