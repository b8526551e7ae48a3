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

// Lists nest at most this deep (a top-level list is level 1). Trees of lists are built and written
// recursively, so the bound is what keeps a tree's reading within a thread's stack.
inline constexpr std::size_t kMaxListDepth = 32;

// The level of list `id` (1 at the top; 0 when it is not among `lists`).
std::size_t list_level(const std::vector<store::ListRow>& lists, const std::string& id);
// How many levels list `id` and the lists inside it span (1 for a list with none inside).
std::size_t list_height(const std::vector<store::ListRow>& lists, const std::string& id);
// 400 TOO_DEEP unless lists spanning `height` levels fit under `parent_id`.
void check_list_depth(const std::vector<store::ListRow>& lists, const std::string& parent_id,
                      std::size_t height);

}  // namespace tuvo::api
