/*
 * Checks the router that maps a method and a path to a target. Patterns are made of literal
 * segments and :name segments, and a match yields the target with its decoded parameters. Literals
 * are tried before parameters, with a way back when a literal leads nowhere. When the path exists
 * only under other methods, the result lists those instead of a plain not found.
 */
#include "http/route_table.hpp"

#include <gtest/gtest.h>

namespace tuvo::http {
namespace {

using Table = RouteTable<std::string>;
using Kind = Table::Match::Kind;

// The routes overlap on purpose: literals sit beside :id at the same depth, and some are
// registered after the parameter they must beat.
Table sample() {
  Table t;
  t.add(Method::Get, "/tasks/:id", "task");
  t.add(Method::Get, "/tasks/tree", "tree");
  t.add(Method::Post, "/tasks/reorder", "reorder");
  t.add(Method::Patch, "/tasks/:id", "patch task");
  t.add(Method::Get, "/tasks/:id/subtree", "subtree");
  t.add(Method::Get, "/lists/:id/view", "list view");
  t.add(Method::Get, "/lists/view-prefs", "view prefs");
  t.add(Method::Put, "/preferences/:key", "pref");
  t.add(Method::Get, "/notes/export.zip", "export");
  t.add(Method::Get, "/notes/:id", "note");
  return t;
}

// For a row that is not Found, target and params are ignored.
struct Case {
  Method method;
  const char* path;
  Kind kind;
  const char* target;
  std::vector<std::pair<std::string, std::string>> params;
};

class RouteTableMatch : public ::testing::TestWithParam<Case> {};

TEST_P(RouteTableMatch, Resolves) {
  // Built once and shared by all rows; matching leaves the table unchanged.
  static const Table table = sample();
  const auto& c = GetParam();
  const auto m = table.match(c.method, c.path);
  ASSERT_EQ(m.kind, c.kind) << c.path;
  // m.target is dereferenced only for a found route.
  if (c.kind == Kind::Found) {
    EXPECT_EQ(*m.target, c.target);
    EXPECT_EQ(m.params, c.params);
  }
}

// GET /tasks/reorder reaches :id because the literal exists for POST only. For /tasks/tree/subtree
// the literal tree has no such child, so the search returns to :id. Decoding comes after
// splitting, so a%2Fb stays one segment with the value a/b, while a broken escape or %00 gives
// NotFound. The trailing slash in /tasks/ adds no empty id, and /tasks itself has no route.
INSTANTIATE_TEST_SUITE_P(
    Table, RouteTableMatch,
    ::testing::Values(
        Case{Method::Get, "/tasks/tree", Kind::Found, "tree", {}},  // literal beats :id
        Case{Method::Get, "/tasks/abc", Kind::Found, "task", {{"id", "abc"}}},
        Case{Method::Patch, "/tasks/tree", Kind::Found, "patch task", {{"id", "tree"}}},
        Case{Method::Post, "/tasks/reorder", Kind::Found, "reorder", {}},
        Case{Method::Get, "/tasks/reorder", Kind::Found, "task", {{"id", "reorder"}}},
        Case{Method::Get,
             "/tasks/tree/subtree",
             Kind::Found,
             "subtree",
             {{"id", "tree"}}},  // backtracks
        Case{Method::Get, "/lists/view-prefs", Kind::Found, "view prefs", {}},
        Case{Method::Get,
             "/lists/view-prefs/view",
             Kind::Found,
             "list view",
             {{"id", "view-prefs"}}},
        Case{Method::Put,
             "/preferences/tasklist%3Asettings",
             Kind::Found,
             "pref",
             {{"key", "tasklist:settings"}}},
        Case{Method::Put, "/preferences/a%2Fb", Kind::Found, "pref", {{"key", "a/b"}}},
        Case{Method::Get, "/notes/export.zip", Kind::Found, "export", {}},
        Case{Method::Get, "/notes/n1", Kind::Found, "note", {{"id", "n1"}}},
        Case{Method::Get, "/tasks/", Kind::NotFound, "", {}},
        Case{Method::Get, "/tasks/a/b/c", Kind::NotFound, "", {}},
        Case{Method::Put, "/preferences/%zz", Kind::NotFound, "", {}},
        Case{Method::Put, "/preferences/a%00b", Kind::NotFound, "", {}},
        Case{Method::Delete, "/tasks/tree", Kind::MethodNotAllowed, "", {}}));

// The table is a temporary that is gone after this statement, so only kind and allowed are read
// from the result, not target.
TEST(RouteTable, MethodNotAllowedListsTheMethods) {
  const auto m = sample().match(Method::Delete, "/tasks/x");
  ASSERT_EQ(m.kind, Kind::MethodNotAllowed);
  EXPECT_EQ(m.allowed, (std::vector<Method>{Method::Get, Method::Patch}));
}

TEST(RouteTable, TrailingSlashesAndDoubleSlashesAreIgnored) {
  const auto t = sample();
  EXPECT_EQ(t.match(Method::Get, "/tasks/tree/").kind, Kind::Found);
  EXPECT_EQ(*t.match(Method::Get, "//tasks//tree").target, "tree");
}

// The same method and pattern may be added once. A parameter at a given position must keep its
// name across routes, so :other clashes with :id even though the paths differ further on. Another
// method on the same pattern is fine.
TEST(RouteTable, RefusesDuplicatesAndConflictingNames) {
  Table t;
  t.add(Method::Get, "/a/:id", "x");
  EXPECT_THROW(t.add(Method::Get, "/a/:id", "y"), std::logic_error);
  EXPECT_THROW(t.add(Method::Get, "/a/:other/b", "z"), std::logic_error);
  EXPECT_NO_THROW(t.add(Method::Post, "/a/:id", "post"));
}

}  // namespace
}  // namespace tuvo::http
