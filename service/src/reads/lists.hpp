#pragma once
// Reads of the lists tree, answered as ListNode records (records/list_tree.hpp).
#include <string>
#include <vector>

#include <soci/soci.h>
#include <nlohmann/json.hpp>

#include "store/lists.hpp"

namespace tuvo::reads {

// The lists that are not archived, as a tree (a list inside an archived one is hidden with it).
nlohmann::json list_tree(soci::session& sql, const std::string& user_id);
// The archived lists, each with the lists inside it.
nlohmann::json archived_list_tree(soci::session& sql, const std::string& user_id);
// One list with the lists inside it; null when the user has no such list.
nlohmann::json list_node(soci::session& sql, const std::string& user_id, const std::string& id);

// The ids of a list and all its nested lists, in display order (from the owner's lists).
std::vector<std::string> nested_list_ids(const std::vector<store::ListRow>& lists,
                                         const std::string& root);

}  // namespace tuvo::reads
