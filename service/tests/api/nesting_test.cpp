// Records nest as their owner makes them; nothing that reads them back may recurse once per level
// without a bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

using nlohmann::json;

class NestingTest : public ::testing::Test {
 protected:
  void SetUp() override { user = ada.register_user("ada@example.com")["id"]; }
  std::string create_list(const json& body) {
    const auto r = ada.post("/lists", body);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json.value("id", "");
  }
  TestServer server;
  HttpClient ada{server.origin()};
  std::string user;
};

TEST_F(NestingTest, TwentyThousandLevelsOfSubtasksAreReadWithoutExhaustingTheStack) {
  const std::string list = create_list({{"name", "Deep"}});
  const std::string root = ada.post("/tasks", {{"title", "Root"}, {"listId", list}}).json["id"];
  server.sql(
      "WITH RECURSIVE chain(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM chain WHERE n < 20000)"
      " INSERT INTO tasks (id, owner_id, list_id, parent_task_id, title, created_at, updated_at)"
      " SELECT 'deep-' || n, '" +
      user + "', '" + list +
      "',"
      " CASE WHEN n = 1 THEN '" +
      root +
      "' ELSE 'deep-' || (n - 1) END, 'level ' || n,"
      " '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z' FROM chain");
  // PostgreSQL plans from statistics, which its autovacuum gathers within a minute or so of a bulk
  // insert; without them it walks the chain with a table scan per level. Gather them now.
  if (server.on_postgres()) server.sql("ANALYZE tasks");

  const auto subtree = ada.get("/tasks/" + root + "/subtree");
  ASSERT_EQ(subtree.status, 200);
  const auto tree = ada.get("/tasks/tree?listId=" + list);
  ASSERT_EQ(tree.status, 200);
  // Walk down the answer without recursion either.
  const json* node = &tree.json[0];
  std::size_t levels = 1;
  while (!(*node)["children"].empty()) {
    node = &(*node)["children"][0];
    ++levels;
  }
  EXPECT_EQ(levels, 20001u);
  EXPECT_EQ((*node)["title"], "level 20000");
  EXPECT_EQ(ada.get("/health").status, 200);
}

TEST_F(NestingTest, ListsNestAtMostThirtyTwoLevels) {
  std::vector<std::string> chain{create_list({{"name", "Level 1"}})};
  for (int level = 2; level <= 32; ++level) {
    chain.push_back(
        create_list({{"name", "Level " + std::to_string(level)}, {"parentListId", chain.back()}}));
  }
  auto r = ada.post("/lists", {{"name", "Level 33"}, {"parentListId", chain.back()}});
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(r.error_code(), "TOO_DEEP");

  // A list with one inside it spans two levels: it fits under level 30, not under level 31.
  const std::string outer = create_list({{"name", "Outer"}});
  create_list({{"name", "Inner"}, {"parentListId", outer}});
  r = ada.post("/lists/" + outer + "/move", {{"parentListId", chain[30]}});
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(r.error_code(), "TOO_DEEP");
  r = ada.post("/lists/" + outer + "/move", {{"parentListId", chain[29]}});
  EXPECT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(ada.get("/lists/tree").status, 200);
}

}  // namespace
}  // namespace tuvo::test
