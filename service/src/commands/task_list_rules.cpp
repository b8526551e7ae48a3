/*
 * Combines the shared task rules into a complete write: patch_task reads the patch, places the
 * task, applies the fields and stores the row, while create_top_level_list builds and inserts a
 * list row.
 */
#include "commands/task_list_rules.hpp"

#include <algorithm>
#include <cmath>

#include "commands/task_rules.hpp"
#include "records/task_input.hpp"
#include "store/workspaces.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {

store::TaskRow patch_task(soci::session& sql, const std::string& user_id, store::TaskRow row,
                          const nlohmann::json& patch, const WriteClock& clock) {
  const auto fields = api::read_task_fields(patch);
  // Placement comes first so that apply_fields checks status and assignee against the new list.
  if (fields.parent_task_id || fields.list_id || fields.position) {
    Placement placement;
    placement.parent = fields.parent_task_id;
    placement.list = fields.list_id;
    placement.position = fields.position;
    place_task(sql, user_id, row, placement, false, clock);
  }
  apply_fields(sql, user_id, row, fields);
  row.updated_at = clock.text;
  store::update_task(sql, row);
  return row;
}

store::ListRow create_top_level_list(soci::session& sql, const std::string& user_id,
                                     const std::string& name, const std::string& now) {
  store::ListRow row;
  row.id = new_uuid();
  row.owner_id = user_id;
  row.name = name;
  row.workspace_id = store::personal_workspace_id(sql, user_id);
  row.created_at = now;
  row.updated_at = now;
  // Starting at -1 gives the first list position 0. With positions 0 and 2.5 the new list gets
  // floor(2.5) + 1 = 3.
  double max = -1;
  for (const auto& l : store::lists_of_owner(sql, user_id)) {
    if (!l.parent_id) max = std::max(max, l.position);
  }
  row.position = std::floor(max) + 1;
  store::insert_list(sql, row);
  return row;
}

}  // namespace tuvo::commands
