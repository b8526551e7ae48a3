/*
 * Builds a board in three steps: settle which lists are on it, pick the tasks in them that become
 * cards, and let domain::layoutBoard arrange those cards. The set of shown lists links the steps,
 * since it limits the task query and also decides whether a subtask's parent is already on the
 * board.
 */
#include "reads/board.hpp"

#include <unordered_set>

#include "domain/forest.hpp"
#include "reads/lists.hpp"
#include "reads/owned.hpp"
#include "store/lists.hpp"
#include "store/statuses.hpp"

namespace tuvo::reads {

Board board(soci::session& sql, const std::string& user_id, const BoardQuery& query) {
  const bool whole_account = !query.list_id;
  domain::BoardInput input;
  input.groupBy = query.group_by;
  const auto lists = store::lists_of_owner(sql, user_id);
  // The lists in scope, in display order; archived lists are left out of an account-wide board.
  std::vector<domain::ForestRow> forest_rows;
  // One row per list in the same order, so that a row number in the forest is also an index into
  // `lists`.
  for (const auto& l : lists) {
    forest_rows.push_back({l.id, l.parent_id, l.position, l.created_at, !l.archived});
  }
  std::unordered_set<std::string> in_scope;
  if (whole_account) {
    for (const auto& l : lists) in_scope.insert(l.id);
  } else {
    const auto list = owned_list(sql, user_id, *query.list_id);
    if (query.nested) {
      const auto ids = nested_list_ids(lists, list.id);
      in_scope.insert(ids.begin(), ids.end());
    } else {
      in_scope.insert(list.id);
      input.singleListId = list.id;
    }
    // A list asked for by id is shown even when archived, so the archive mark set above is lifted
    // for every row.
    for (auto& row : forest_rows) row.included = true;
  }
  for (const auto& entry : domain::depthFirst(domain::buildForest(forest_rows))) {
    const auto& l = lists[entry.row];
    // Folders give no column or lane of their own, but the lists inside them can still appear.
    if (in_scope.count(l.id) && !l.is_folder) input.lists.push_back({l.id, l.name});
  }
  std::unordered_set<std::string> shown;
  for (const auto& l : input.lists) shown.insert(l.id);

  store::TaskScope scope;
  scope.lists = std::vector<std::string>(shown.begin(), shown.end());
  scope.unfiled_too = whole_account;
  scope.visible_at = domain::formatInstant(domain::nowInstant());
  scope.list_order = true;
  Board out;
  for (auto& task : store::tasks_in_scope(sql, user_id, scope)) {
    // A subtask is a card only when its parent is not on this board.
    const auto& parent_list = task.parent_list_id;
    // The parent is judged by its list. A parent filed in no list is on the board only when the
    // whole account is shown.
    const bool parent_on_board =
        task.task.parent_task_id &&
        ((parent_list && shown.count(*parent_list)) || (!parent_list && whole_account));
    if (!parent_on_board) out.cards.push_back(std::move(task));
  }
  input.statuses = store::status_infos_of_owner(sql, user_id);
  input.tasks.reserve(out.cards.size());
  for (const auto& read : out.cards) {
    input.tasks.push_back({read.task.id, read.task.list_id, read.task.status_id, read.task.position,
                           read.task.created_at});
  }
  out.layout = domain::layoutBoard(input);
  return out;
}

}  // namespace tuvo::reads
