/*
 * Reads tasks flat, as a forest or as one subtree. A given list is checked for ownership before
 * its id reaches a task query. The tree reads fetch rows, derive forest rows from them at the same
 * indexes and hand those to buildForest, so the rows must keep their order for the forest to fit
 * them.
 */
#include "reads/tasks.hpp"

#include <algorithm>
#include <unordered_set>

#include "http/api_error.hpp"
#include "reads/lists.hpp"
#include "reads/owned.hpp"
#include "records/task_records.hpp"

namespace tuvo::reads {

std::vector<store::TaskRead> filtered_tasks(soci::session& sql, const std::string& user_id,
                                            const domain::FilterQuery& query,
                                            const std::optional<std::string>& list_id) {
  std::optional<std::string> list;
  if (list_id) list = owned_list(sql, user_id, *list_id).id;
  return store::tasks_matching(sql, user_id, query, list);
}

TaskTree task_tree(soci::session& sql, const std::string& user_id, const TreeQuery& query) {
  store::TaskScope scope;
  if (query.list_id) {
    if (query.nested) {
      const auto lists = store::lists_of_owner(sql, user_id);
      // The lists are loaded anyway to find the nested ones, so ownership is checked against them
      // without a further query.
      if (std::none_of(lists.begin(), lists.end(),
                       [&](const store::ListRow& l) { return l.id == *query.list_id; })) {
        throw http::ApiError::not_found("List not found.");
      }
      scope.lists = nested_list_ids(lists, *query.list_id);
    } else {
      scope.lists = {owned_list(sql, user_id, *query.list_id).id};
    }
  }
  scope.open_only = !query.include_completed;
  if (!query.include_hidden) scope.visible_at = domain::formatInstant(domain::nowInstant());

  TaskTree tree;
  tree.rows = store::tasks_in_scope(sql, user_id, scope);
  const auto& rows = tree.rows;
  // Both sets hold views into the strings of `scope.lists` and `tree.rows`, so neither may be
  // changed while the sets are in use.
  std::unordered_set<std::string_view> in_scope;
  if (scope.lists) in_scope.insert(scope.lists->begin(), scope.lists->end());
  std::unordered_set<std::string_view> present;
  for (const auto& row : rows) present.insert(row.task.id);
  auto forest_rows = api::task_forest_rows(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& task = rows[i].task;
    if (!task.parent_task_id || present.count(*task.parent_task_id)) continue;
    const auto& parent_list = rows[i].parent_list_id;
    // Without a list scope any parent counts as in scope. With one, a parent that is in no list
    // counts as outside it.
    const bool parent_in_scope = !scope.lists || (parent_list && in_scope.count(*parent_list) > 0);
    // If a completed parent in this list was filtered out, its open subtask is dropped with it; if
    // the parent sits in another list, the subtask stays and becomes a root.
    if (parent_in_scope) forest_rows[i].included = false;
  }
  tree.forest = domain::buildForest(forest_rows);
  return tree;
}

Subtree task_subtree(soci::session& sql, const std::string& user_id, const std::string& id) {
  owned_task(sql, user_id, id);
  Subtree subtree;
  subtree.rows = store::read_subtree(sql, user_id, id);
  subtree.forest = domain::buildForest(api::task_forest_rows(subtree.rows));
  // Finds the task by id rather than relying on its position among the rows read.
  for (std::size_t i = 0; i < subtree.rows.size(); ++i) {
    if (subtree.rows[i].task.id != id) continue;
    subtree.root = i;
    return subtree;
  }
  throw http::ApiError::not_found("Task not found.");
}

}  // namespace tuvo::reads
