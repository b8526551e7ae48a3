/*
 * Turns flat list rows into nested JSON trees and measures how deep lists nest. The three tree
 * builders and list_height first make a forest of row indexes with forest_of, then walk it from
 * the roots or from one chosen row. list_level instead climbs the parent ids directly, and
 * check_list_depth uses it to decide whether more levels fit under a parent. Forest indexes are
 * positions in `lists`, so a forest must be used with the same vector, in the same order, that it
 * was built from.
 */
#include "records/list_tree.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "domain/forest.hpp"
#include "http/api_error.hpp"
#include "records/task_records.hpp"

namespace tuvo::api {

namespace {

// The last value of each row says whether it may be shown: with hide_archived false every row
// passes, otherwise only rows that are not archived.
domain::Forest forest_of(const std::vector<store::ListRow>& lists, bool hide_archived) {
  std::vector<domain::ForestRow> rows;
  rows.reserve(lists.size());
  for (const auto& l : lists) {
    rows.push_back({l.id, l.parent_id, l.position, l.created_at, !(hide_archived && l.archived)});
  }
  return domain::buildForest(rows);
}

// A list with no entry in the map counts as 0, so callers may leave out lists without open tasks.
int count_of(const std::map<std::string, int>& counts, const std::string& id) {
  const auto it = counts.find(id);
  return it == counts.end() ? 0 : it->second;
}

// Children are built before their parent, one call per level, so the stack used grows with the
// nesting depth.
nlohmann::json node(const std::vector<store::ListRow>& lists, const domain::Forest& forest,
                    const std::map<std::string, int>& counts, std::size_t index) {
  nlohmann::json children = nlohmann::json::array();
  for (const std::size_t child : forest.children[index]) {
    children.push_back(node(lists, forest, counts, child));
  }
  return list_node(lists[index], count_of(counts, lists[index].id), std::move(children));
}

void collect_archived(const std::vector<store::ListRow>& lists, const domain::Forest& forest,
                      const std::map<std::string, int>& counts, std::size_t index,
                      nlohmann::json& out) {
  // The walk stops at the first archived list on a path, because node() already nests everything
  // below it. An archived list inside another archived one thus appears once, within its parent.
  if (lists[index].archived) {
    out.push_back(node(lists, forest, counts, index));
    return;
  }
  for (const std::size_t child : forest.children[index]) {
    collect_archived(lists, forest, counts, child, out);
  }
}

}  // namespace

nlohmann::json active_list_tree(const std::vector<store::ListRow>& lists,
                                const std::map<std::string, int>& open_counts) {
  const auto forest = forest_of(lists, true);
  nlohmann::json out = nlohmann::json::array();
  for (const std::size_t root : forest.roots) out.push_back(node(lists, forest, open_counts, root));
  return out;
}

nlohmann::json archived_list_tree(const std::vector<store::ListRow>& lists,
                                  const std::map<std::string, int>& open_counts) {
  const auto forest = forest_of(lists, false);
  nlohmann::json out = nlohmann::json::array();
  for (const std::size_t root : forest.roots) {
    collect_archived(lists, forest, open_counts, root, out);
  }
  return out;
}

std::size_t list_level(const std::vector<store::ListRow>& lists, const std::string& id) {
  std::unordered_map<std::string_view, const store::ListRow*> by_id;
  // The map's keys view the ids held in `lists`, which therefore has to stay unchanged while the
  // climb runs.
  for (const auto& l : lists) by_id.emplace(l.id, &l);
  std::size_t level = 0;
  std::optional<std::string_view> at = id;
  // Bounded by the number of lists, so a cycle in stored data cannot loop forever.
  while (at && level <= lists.size()) {
    const auto it = by_id.find(*at);
    // A parent id that is not among the lists ends the climb, so its child counts as top level
    // (1), and an unknown starting id gives 0.
    if (it == by_id.end()) break;
    ++level;
    at = it->second->parent_id ? std::optional<std::string_view>(*it->second->parent_id)
                               : std::nullopt;
  }
  return level;
}

std::size_t list_height(const std::vector<store::ListRow>& lists, const std::string& id) {
  const auto forest = forest_of(lists, false);
  std::size_t height = 0;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].id != id) continue;
    // A forest with the one root i and the same children walks just this list's branch. Depth is
    // counted from that root, and the 1 added turns it into a number of levels; an unknown id
    // leaves height at 0.
    domain::Forest sub;
    sub.roots = {i};
    sub.children = forest.children;
    for (const auto& entry : domain::depthFirst(sub)) {
      height = std::max(height, static_cast<std::size_t>(entry.depth) + 1);
    }
  }
  return height;
}

void check_list_depth(const std::vector<store::ListRow>& lists, const std::string& parent_id,
                      std::size_t height) {
  // With a parent at level 30, a branch of height 2 gives 32 and fits, while height 3 gives 33 and
  // is refused.
  if (list_level(lists, parent_id) + height > kMaxListDepth) {
    throw http::ApiError::bad_request(
        "TOO_DEEP",
        "Lists can be nested at most " + std::to_string(kMaxListDepth) + " levels deep.",
        nlohmann::json{{"field", "parentListId"}});
  }
}

nlohmann::json list_subtree(const std::vector<store::ListRow>& lists,
                            const std::map<std::string, int>& open_counts, const std::string& id) {
  const auto forest = forest_of(lists, false);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].id == id) return node(lists, forest, open_counts, i);
  }
  // An unknown id gives JSON null, not an empty object.
  return nullptr;
}

}  // namespace tuvo::api
