/*
 * Checks how parent-linked rows become an ordered tree, how a subtree is gathered, and where a
 * moved item lands among its siblings. Tree cases go through buildForest and depthFirst, then are
 * flattened to one string per visited row, so order and nesting are compared together. The two
 * tables feed parameterised tests; the subtree checks use fixed rows.
 */
#include "domain/forest.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using Ids = std::vector<std::string>;

// Rows refer to their texts; literals live for the whole test.
ForestRow row(const char* id, std::optional<const char*> parent, double pos, bool included = true,
              const char* created = "2024-01-01T00:00:00.000Z") {
  // A row without a parent keeps this empty, which marks a root; a named parent is matched by id
  // against the other rows.
  std::optional<std::string_view> parent_id;
  if (parent) parent_id = *parent;
  return ForestRow{id, parent_id, pos, created, included};
}

// Each entry carries an index into rows and a depth, shown as leading dots: a1x under a1 under a
// comes out as "..a1x".
Ids flatten(const std::vector<ForestRow>& rows) {
  Ids out;
  for (const auto& e : depthFirst(buildForest(rows))) {
    out.push_back(std::string(static_cast<std::size_t>(e.depth), '.').append(rows[e.row].id));
  }
  return out;
}

struct ForestCase {
  std::vector<ForestRow> rows;
  Ids expected;
  const char* why;
};

class Forests : public ::testing::TestWithParam<ForestCase> {};

TEST_P(Forests, NestInDisplayOrder) {
  EXPECT_EQ(flatten(GetParam().rows), GetParam().expected) << GetParam().why;
}

// In the first case a (1) precedes b (2), and a1 (0) precedes a2 (1) whatever the input order. In
// the last, a and b name each other, so neither is a root and a walk from r never meets them.
INSTANTIATE_TEST_SUITE_P(
    Table, Forests,
    ::testing::Values(ForestCase{{row("b", std::nullopt, 2), row("a", std::nullopt, 1),
                                  row("a2", "a", 1), row("a1", "a", 0), row("a1x", "a1", 0)},
                                 {"a", ".a1", "..a1x", ".a2", "b"},
                                 "siblings by position, children under their parent"},
                      ForestCase{{row("x", "gone", 0), row("y", std::nullopt, 1)},
                                 {"x", "y"},
                                 "a parent outside the rows makes a root"},
                      ForestCase{{row("p", std::nullopt, 0, false), row("c", "p", 0),
                                  row("g", "c", 0), row("q", std::nullopt, 1)},
                                 {"q"},
                                 "an excluded parent takes its subtree with it"},
                      ForestCase{
                          {row("p", std::nullopt, 0), row("c", "p", 0, false), row("d", "p", 1)},
                          {"p", ".d"},
                          "an excluded child alone drops out"},
                      ForestCase{{row("n", std::nullopt, 0, true, "2024-02-01T00:00:00.000Z"),
                                  row("m", std::nullopt, 0, true, "2024-01-01T00:00:00.000Z")},
                                 {"m", "n"},
                                 "equal positions go by creation time"},
                      ForestCase{{row("a", "b", 0), row("b", "a", 0), row("r", std::nullopt, 0)},
                                 {"r"},
                                 "a stored cycle is unreachable, never an endless loop"}));

TEST(Subtree, CollectsEveryDescendant) {
  const std::vector<ForestRow> rows = {row("a", std::nullopt, 0), row("b", "a", 0),
                                       row("c", "b", 0), row("d", std::nullopt, 1)};
  // The result starts with the requested id itself, and the comparison is order-sensitive.
  EXPECT_EQ(subtreeIds(rows, "a"), (Ids{"a", "b", "c"}));
  EXPECT_EQ(subtreeIds(rows, "d"), (Ids{"d"}));
}

struct InsertCase {
  Ids siblings;
  // No value means append; values outside the list are clamped, so 99 lands at the end and -4 at
  // the front.
  std::optional<long long> position;
  Ids expected;
};

class InsertAt : public ::testing::TestWithParam<InsertCase> {};

// The position is an index into the siblings once "m" is taken out: with a, m, b and position 2,
// the remaining a, b put m last, not back between them.
TEST_P(InsertAt, CountsWithoutTheMovedItem) {
  EXPECT_EQ(insertAt(GetParam().siblings, "m", GetParam().position), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InsertAt,
    ::testing::Values(InsertCase{{"a", "b", "c"}, 0, {"m", "a", "b", "c"}},
                      InsertCase{{"a", "b", "c"}, 2, {"a", "b", "m", "c"}},
                      InsertCase{{"a", "b", "c"}, std::nullopt, {"a", "b", "c", "m"}},
                      InsertCase{{"a", "b", "c"}, 99, {"a", "b", "c", "m"}},
                      InsertCase{{"a", "b", "c"}, -4, {"m", "a", "b", "c"}},
                      InsertCase{{"a", "m", "b"}, 2, {"a", "b", "m"}}, InsertCase{{}, 0, {"m"}}));

}  // namespace
}  // namespace tuvo::domain
