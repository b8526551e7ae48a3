/*
 * Saves a view state as the default of one of the actor's lists, then publishes "lists".
 */
#include "commands/views.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void set_default_view(const Actor& actor, const std::string& list_id,
                      const std::string& state_json) {
  actor.db.write([&](soci::session& sql) {
    // update_list takes the whole row, so it is read in the same transaction as the write.
    auto list = reads::owned_list(sql, actor.user_id, list_id);
    list.default_view = state_json;
    list.updated_at = now_instant();
    store::update_list(sql, list);
  });
  actor.publish(events::scope::lists);
}

}  // namespace tuvo::commands
