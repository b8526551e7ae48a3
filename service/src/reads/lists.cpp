/*
 * Joins a user's lists with their open task counts and passes both to the record builders, which
 * differ in the part of the tree they answer. Nothing is cached, so each call reads the lists and
 * counts again.
 */
#include "reads/lists.hpp"

#include "domain/forest.hpp"
#include "reads/owned.hpp"
#include "records/list_tree.hpp"

namespace tuvo::reads {

nlohmann::json list_tree(soci::session& sql, const std::string& user_id) {
  return api::active_list_tree(store::lists_of_owner(sql, user_id),
                               store::open_task_counts(sql, user_id));
}

nlohmann::json archived_list_tree(soci::session& sql, const std::string& user_id) {
  return api::archived_list_tree(store::lists_of_owner(sql, user_id),
                                 store::open_task_counts(sql, user_id));
}

nlohmann::json list_node(soci::session& sql, const std::string& user_id, const std::string& id) {
  return api::list_subtree(store::lists_of_owner(sql, user_id),
                           store::open_task_counts(sql, user_id), id);
}

std::vector<std::string> nested_list_ids(const std::vector<store::ListRow>& lists,
                                         const std::string& root) {
  std::vector<domain::ForestRow> rows;
  rows.reserve(lists.size());
  // Every row is marked as included, so archived lists below `root` are not filtered out here; a
  // caller that wants them gone must do it.
  for (const auto& l : lists) rows.push_back({l.id, l.parent_id, l.position, l.created_at, true});
  return domain::subtreeIds(rows, root);
}

}  // namespace tuvo::reads
