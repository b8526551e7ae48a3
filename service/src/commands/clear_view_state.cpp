/*
 * Deletes the actor's saved view state for one list they own. The remaining states are read inside
 * the same write, so the returned rows already reflect the deletion.
 */
#include "commands/views.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

std::vector<store::ViewStateRow> clear_view_state(const Actor& actor, const std::string& list_id) {
  auto rows = actor.db.write([&](soci::session& sql) {
    reads::owned_list(sql, actor.user_id, list_id);
    store::delete_view_state(sql, actor.user_id, list_id);
    return store::view_states(sql, actor.user_id);
  });
  actor.publish(events::scope::lists);
  return rows;
}

}  // namespace tuvo::commands
