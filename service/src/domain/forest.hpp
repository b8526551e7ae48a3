// Trees of lists and of tasks built from flat rows, in display order (position, then creation time,
// then id), and the sibling arithmetic of moves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

// Rows refer to the ids and instants of records the caller keeps alive while it uses the forest.
struct ForestRow {
  std::string_view id;
  std::optional<std::string_view> parentId;
  double position = 0;
  std::string_view createdAt;
  // Whether the row passes the read's filter. A row that fails takes its whole subtree with it.
  bool included = true;
};

// Indices into the rows: the roots, and each row's children, both in display order. A row whose
// parent is not among the rows is a root; a row whose parent is among them but excluded is left
// out, with its subtree.
struct Forest {
  std::vector<std::size_t> roots;
  std::vector<std::vector<std::size_t>> children;
};

Forest buildForest(const std::vector<ForestRow>& rows);

// Rows reachable from the roots, depth first in display order, with their depth.
struct ForestEntry {
  std::size_t row;
  int depth;
};
std::vector<ForestEntry> depthFirst(const Forest& forest);

// `id` and everything below it.
std::vector<std::string> subtreeIds(const std::vector<ForestRow>& rows, std::string_view id);

// The sibling order after moving `moved` into a group: `siblings` is the group without the moved
// item, in order; `position` is the index counted without it (clamped; nothing appends).
std::vector<std::string> insertAt(std::vector<std::string> siblings, const std::string& moved,
                                  std::optional<long long> position);

}  // namespace tuvo::domain
