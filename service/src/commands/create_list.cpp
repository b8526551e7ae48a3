/*
 * Creates a list or folder as the last of its siblings. One write settles the parent and
 * workspace, works out the position and inserts the row; the lists scope is published after it
 * returns.
 */
#include <algorithm>
#include <cmath>

#include "commands/lists.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/list_tree.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "store/workspaces.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

std::string create_list(const Actor& actor, const NewList& list) {
  const std::string& user = actor.user_id;
  store::ListRow row;
  row.id = new_uuid();
  row.owner_id = user;
  row.name = list.name;
  row.is_folder = list.is_folder;
  row.is_project = list.is_project;
  row.color = list.color;
  row.icon = list.icon;
  row.created_at = row.updated_at = now_instant();
  actor.db.write([&](soci::session& sql) {
    // A parent wins over a requested workspace: the new list takes the parent's, and
    // list.workspace_id is not looked at.
    if (list.parent_id) {
      const auto parent = reads::owned_list(sql, user, *list.parent_id);
      api::check_list_depth(store::lists_of_owner(sql, user), parent.id, 1);
      row.parent_id = parent.id;
      row.workspace_id = parent.workspace_id;
    } else if (list.workspace_id) {
      if (!store::can_use_workspace(sql, user, *list.workspace_id)) {
        throw http::ApiError::not_found("Workspace not found.");
      }
      row.workspace_id = list.workspace_id;
    } else {
      row.workspace_id = store::personal_workspace_id(sql, user);
    }
    // Starting at -1 puts a first sibling at 0. Positions are doubles, so the highest is floored
    // before one is added: 2.5 gives 3, still past it.
    double max = -1;
    for (const auto& l : store::lists_of_owner(sql, user)) {
      // Without a parent both sides are empty and match, so top-level lists are numbered together
      // whatever their workspace.
      if (l.parent_id == row.parent_id) max = std::max(max, l.position);
    }
    row.position = std::floor(max) + 1;
    store::insert_list(sql, row);
  });
  actor.publish(events::scope::lists);
  return row.id;
}

}  // namespace tuvo::commands
