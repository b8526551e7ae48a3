#pragma once
// The lists tree as ListNode records: nested in display order, with open-task counts.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/lists.hpp"

namespace tuvo::api {

// The tree of the lists that are not archived (a list inside an archived one is hidden with it).
nlohmann::json active_list_tree(const std::vector<store::ListRow>& lists,
                                const std::map<std::string, int>& open_counts);
// The archived lists, each with the lists inside it.
nlohmann::json archived_list_tree(const std::vector<store::ListRow>& lists,
                                  const std::map<std::string, int>& open_counts);
// One list as a ListNode with its nested lists.
nlohmann::json list_subtree(const std::vector<store::ListRow>& lists,
                            const std::map<std::string, int>& open_counts, const std::string& id);

}  // namespace tuvo::api
