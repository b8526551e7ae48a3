/*
 * Moves a top-level list and the lists nested in it to another workspace. The checks and the
 * updates share one write, so the lists move together.
 */
#include "commands/lists.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/lists.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "store/workspaces.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void assign_list_workspace(const Actor& actor, const std::string& id,
                           const std::string& workspace_id) {
  actor.db.write([&](soci::session& sql) {
    const std::string& user = actor.user_id;
    const auto list = reads::owned_list(sql, user, id);
    // A workspace the user may not use gets the same answer as one that does not exist.
    if (!store::can_use_workspace(sql, user, workspace_id)) {
      throw http::ApiError::not_found("Workspace not found.");
    }
    if (list.parent_id) {
      throw http::ApiError::bad_request(
          "NOT_TOP_LEVEL",
          "Only a top-level list can move to another workspace; its nested lists"
          " go with it.");
    }
    const auto now = now_instant();
    // This loop makes all the updates, so it relies on nested_list_ids including list.id itself.
    for (const auto& nested : reads::nested_list_ids(store::lists_of_owner(sql, user), list.id)) {
      store::set_list_workspace(sql, nested, workspace_id, now);
    }
  });
  actor.publish(events::scope::lists);
  actor.publish(events::scope::workspaces);
}

}  // namespace tuvo::commands
