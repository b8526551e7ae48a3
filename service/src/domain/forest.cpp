/*
 * Turns flat rows with parent ids into ordered trees and walks them. buildForest groups siblings
 * by row index, and depthFirst flattens that result into display order with depths. subtreeIds
 * works straight from the rows, ignoring the included flag and sibling order. insertAt only
 * reorders a list of sibling ids and shares nothing with the others.
 */
#include "domain/forest.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tuvo::domain {

namespace {

void sortSiblings(std::vector<std::size_t>& group, const std::vector<ForestRow>& rows) {
  std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
    const ForestRow& x = rows[a];
    const ForestRow& y = rows[b];
    if (x.position != y.position) return x.position < y.position;
    if (x.createdAt != y.createdAt) return x.createdAt < y.createdAt;
    return x.id < y.id;
  });
}

}  // namespace

Forest buildForest(const std::vector<ForestRow>& rows) {
  std::unordered_map<std::string_view, std::size_t> index;
  index.reserve(rows.size());
  // Excluded rows are indexed too, so their children attach to them instead of becoming roots. The
  // first of duplicate ids wins.
  for (std::size_t i = 0; i < rows.size(); ++i) index.emplace(rows[i].id, i);

  Forest forest;
  forest.children.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].included) continue;
    const auto parent = rows[i].parentId ? index.find(*rows[i].parentId) : index.end();
    // A missing parent or a row naming itself makes a root. Rows in a longer loop hang under each
    // other, so no root leads to them and depthFirst omits them.
    if (parent == index.end() || parent->second == i) {
      forest.roots.push_back(i);
    } else {
      forest.children[parent->second].push_back(i);
    }
  }
  sortSiblings(forest.roots, rows);
  for (auto& group : forest.children) sortSiblings(group, rows);
  // Children of excluded rows are unreachable from the roots, so they drop out with their parent.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].included) forest.children[i].clear();
  }
  return forest;
}

std::vector<ForestEntry> depthFirst(const Forest& forest) {
  std::vector<ForestEntry> out;
  std::vector<ForestEntry> stack;
  // Pushed in reverse so the first sibling is popped first: roots 0 and 3, with 1 and 2 under 0,
  // come out as 0, 1, 2, 3.
  for (auto it = forest.roots.rbegin(); it != forest.roots.rend(); ++it) stack.push_back({*it, 0});
  std::vector<bool> seen(forest.children.size(), false);
  while (!stack.empty()) {
    const ForestEntry entry = stack.back();
    stack.pop_back();
    if (seen[entry.row]) continue;  // a cycle in stored data must not loop forever
    seen[entry.row] = true;
    out.push_back(entry);
    const auto& kids = forest.children[entry.row];
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, entry.depth + 1});
  }
  return out;
}

std::vector<std::string> subtreeIds(const std::vector<ForestRow>& rows, std::string_view id) {
  std::unordered_map<std::string_view, std::vector<std::size_t>> kids;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].parentId) kids[*rows[i].parentId].push_back(i);
  }
  std::vector<std::string> out{std::string(id)};
  // The views refer to rows and id, not to out, whose strings move when it grows.
  std::unordered_set<std::string_view> seen{id};
  // out is both result and queue, so the loop goes by index and rereads the size. id comes first
  // even when no row has it.
  for (std::size_t next = 0; next < out.size(); ++next) {
    const auto it = kids.find(out[next]);
    if (it == kids.end()) continue;
    for (const std::size_t child : it->second) {
      if (seen.insert(rows[child].id).second) out.emplace_back(rows[child].id);
    }
  }
  return out;
}

std::vector<std::string> insertAt(std::vector<std::string> siblings, const std::string& moved,
                                  std::optional<long long> position) {
  siblings.erase(std::remove(siblings.begin(), siblings.end(), moved), siblings.end());
  const auto size = static_cast<long long>(siblings.size());
  // The position counts after moved is taken out: moving a to 1 in a, b, c gives b, a, c. Values
  // out of range go to the nearer end.
  const long long at = position ? std::clamp(*position, 0LL, size) : size;
  siblings.insert(siblings.begin() + at, moved);
  return siblings;
}

}  // namespace tuvo::domain
