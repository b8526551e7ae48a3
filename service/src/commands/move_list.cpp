/*
 * Moves a list under a new parent, or to the top, and renumbers its new siblings from zero. The
 * lists are read once inside the transaction, and the checks for cycles and depth use that
 * snapshot before anything is written.
 */
#include <algorithm>

#include "commands/lists.hpp"
#include "domain/forest.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/lists.hpp"
#include "reads/owned.hpp"
#include "records/list_tree.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void move_list(const Actor& actor, const std::string& id,
               const std::optional<std::string>& parent_id, std::optional<long long> index) {
  actor.db.write([&](soci::session& sql) {
    const std::string& user = actor.user_id;
    const auto moved = reads::owned_list(sql, user, id);
    const auto lists = store::lists_of_owner(sql, user);
    std::optional<store::ListRow> parent;
    if (parent_id) {
      parent = reads::owned_list(sql, user, *parent_id);
      // The ids include the moved list itself, so naming it as its own parent is refused too.
      const auto inside = reads::nested_list_ids(lists, moved.id);
      if (std::find(inside.begin(), inside.end(), parent->id) != inside.end()) {
        throw http::ApiError::bad_request("INVALID_PARENT", "A list can't be moved inside itself.",
                                          nlohmann::json{{"field", "parentListId"}});
      }
      api::check_list_depth(lists, parent->id, api::list_height(lists, moved.id));
    }
    const std::optional<std::string> new_parent = parent ? std::optional(parent->id) : std::nullopt;
    std::vector<std::string> siblings;
    for (const auto& l : lists) {
      // The moved list is left out so that it appears once when its parent stays the same: moving
      // A to index 2 in A, B, C inserts it into B, C and gives B, C, A.
      if (l.parent_id == new_parent && l.id != moved.id) siblings.push_back(l.id);
    }
    const auto order = domain::insertAt(std::move(siblings), moved.id, index);
    const auto now = now_instant();
    for (std::size_t i = 0; i < order.size(); ++i) {
      store::set_list_place(sql, order[i], new_parent, static_cast<double>(i), now);
    }
    // Nested lists change workspace along with the moved one. A move to the top keeps the
    // workspace.
    if (parent && parent->workspace_id != moved.workspace_id) {
      for (const auto& nested : reads::nested_list_ids(lists, moved.id)) {
        store::set_list_workspace(sql, nested, parent->workspace_id, now);
      }
    }
  });
  actor.publish(events::scope::lists);
}

}  // namespace tuvo::commands
