/*
 * Decides where a task belongs and edits its parent, list and position in the row, which the
 * caller must store afterwards. Parent and list are settled first, since the sibling group and the
 * status both depend on them. Subtasks and renumbered siblings are written to the store during the
 * call.
 */
#include <algorithm>
#include <cmath>

#include "commands/task_rules.hpp"
#include "domain/forest.hpp"
#include "domain/statuses.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/statuses.hpp"

namespace tuvo::commands {

void place_task(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                const Placement& p, bool is_new, const WriteClock& clock) {
  const auto old_parent = row.parent_task_id;
  const auto old_list = row.list_id;

  std::optional<store::TaskRead> parent;
  if (p.parent && *p.parent) {
    parent = reads::owned_task(sql, user_id, **p.parent);
    // Refuses a parent from the task's own subtree, which would close a loop. A new task has no
    // descendants to check.
    if (!is_new) {
      const auto below = store::task_subtree_ids(sql, user_id, row.id);
      if (std::find(below.begin(), below.end(), parent->task.id) != below.end()) {
        throw http::ApiError::bad_request("INVALID_PARENT",
                                          "A task can't be moved under itself or its subtasks.",
                                          nlohmann::json{{"field", "parentTaskId"}});
      }
    }
  }

  std::optional<std::string> list = row.list_id;
  if (p.list) {
    list = *p.list ? std::optional(reads::task_list(sql, user_id, **p.list).id) : std::nullopt;
  } else if (parent) {
    list = parent->task.list_id;
  }

  std::optional<std::string> parent_id = row.parent_task_id;
  if (p.parent) {
    // Here an empty parent means the caller asked for none, so the task becomes top-level.
    parent_id = parent ? std::optional(parent->task.id) : std::nullopt;
  } else if (parent_id && list != row.list_id) {
    const auto current = store::find_task(sql, user_id, *parent_id);
    if (!current || current->task.list_id != list) parent_id.reset();
  }

  row.parent_task_id = parent_id;
  row.list_id = list;
  // The list counts as a group only for top-level tasks; below a parent, the parent alone decides.
  const bool group_changed = is_new || parent_id != old_parent || (!parent_id && list != old_list);

  if (!is_new && list != old_list) {
    store::move_subtree_list(sql, user_id, row.id, old_list, list, clock.text);
    // The status is fitted to the new list's board; one that can't be found is left unchanged.
    if (row.status_id) {
      if (const auto status = store::find_status(sql, user_id, *row.status_id)) {
        row.status_id = domain::statusOnBoard(store::status_infos_of_owner(sql, user_id),
                                              store::status_info(*status), list);
      }
    }
  }

  if (p.index) {
    auto siblings = store::sibling_ids(sql, user_id, parent_id, list);
    const auto order = domain::insertAt(std::move(siblings), row.id, p.index);
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] == row.id) {
        row.position = static_cast<double>(i);
      } else {
        store::set_task_position(sql, order[i], static_cast<double>(i));
      }
    }
  } else if (p.position) {
    row.position = *p.position;
  } else if (group_changed) {
    const auto max = store::max_sibling_position(sql, user_id, parent_id, list);
    // Appends after the largest position, rounded down: 2.5 leads to 3, and an empty group starts
    // at 0.
    row.position = max ? std::floor(*max) + 1 : 0;
  }
}

}  // namespace tuvo::commands
