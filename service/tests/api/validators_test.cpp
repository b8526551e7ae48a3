// Validators of reads: a read carries an ETag made from what it is built from; sent back
// unchanged it is answered 304 without a body; a write changes the ETag of every read it affects
// and of no other family.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

class ValidatorsTest : public ::testing::Test {
 protected:
  void SetUp() override { alice.register_user("alice@example.com"); }

  std::string tag(HttpClient& who, const std::string& path) {
    const auto r = who.get(path);
    EXPECT_EQ(r.status, 200) << path;
    const auto etag = r.header("etag");
    EXPECT_TRUE(etag.has_value()) << path << " carries no ETag";
    return etag.value_or("");
  }

  // Every validated read's tag, by path.
  std::map<std::string, std::string> tags(HttpClient& who) {
    std::map<std::string, std::string> out;
    for (const auto* path : {"/tasks/tree", "/tasks?filter=today&tzOffset=0", "/board", "/labels",
                             "/lists/tree", "/statuses", "/workspaces", "/dashboard"}) {
      out[path] = tag(who, path);
    }
    return out;
  }

  TestServer server;
  HttpClient alice{server.origin()};
};

TEST_F(ValidatorsTest, AnUnchangedReadIsAnswered304WithoutABody) {
  ASSERT_EQ(alice.post("/tasks", {{"title", "Write the brief"}}).status, 201);
  // The tree's tag also names the current minute: when one ends between the two requests, the
  // second answer carries the next minute's tag, and the pair is tried again.
  HttpResult first, again;
  std::string etag;
  for (int attempt = 0; attempt < 3; ++attempt) {
    first = alice.get("/tasks/tree");
    etag = first.header("etag").value_or("");
    ASSERT_FALSE(etag.empty());
    again = alice.request("GET", "/api/tasks/tree", std::nullopt, {"If-None-Match: " + etag});
    if (again.status == 304 || again.header("etag") == etag) break;
  }
  EXPECT_TRUE(etag.starts_with("W/\"")) << etag;
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  EXPECT_EQ(again.header("etag").value_or(""), etag);

  const auto other = alice.request("GET", "/api/tasks/tree", std::nullopt,
                                   {"If-None-Match: W/\"something else\""});
  EXPECT_EQ(other.status, 200);
  EXPECT_EQ(other.body, first.body);
}

TEST_F(ValidatorsTest, AWriteChangesTheTagsOfTheReadsItAffectsAndNoOthers) {
  const auto before = tags(alice);

  ASSERT_EQ(alice.post("/tasks", {{"title", "Buy milk"}, {"labels", {"errands"}}}).status, 201);
  const auto after_task = tags(alice);
  for (const auto* changed : {"/tasks/tree", "/tasks?filter=today&tzOffset=0", "/board", "/labels",
                              "/lists/tree", "/dashboard"}) {
    EXPECT_NE(after_task.at(changed), before.at(changed)) << changed << " after a task write";
  }
  for (const auto* same : {"/statuses", "/workspaces"}) {
    EXPECT_EQ(after_task.at(same), before.at(same)) << same << " after a task write";
  }

  const auto status = alice.post("/statuses", {{"name", "Waiting"}});
  ASSERT_TRUE(status.status == 200 || status.status == 201) << status.body;
  const auto after_status = tags(alice);
  EXPECT_NE(after_status.at("/statuses"), after_task.at("/statuses"));
  EXPECT_EQ(after_status.at("/labels"), after_task.at("/labels")) << "labels after a status";
}

TEST_F(ValidatorsTest, TagsBelongToTheirAccountAndTheirReader) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const auto alices = tag(alice, "/labels");
  EXPECT_NE(tag(bob, "/labels"), alices) << "another account's labels";

  ASSERT_EQ(bob.post("/tasks", {{"title", "Bob's task"}, {"labels", {"errands"}}}).status, 201);
  EXPECT_EQ(tag(alice, "/labels"), alices) << "another account's write";

  const auto zoned = alice.request("GET", "/api/labels", std::nullopt,
                                   {"x-time-zone: Asia/Tokyo", "If-None-Match: " + alices});
  EXPECT_EQ(zoned.status, 200) << "another time zone is another answer";
  const auto bobs_with_alices_tag =
      bob.request("GET", "/api/labels", std::nullopt, {"If-None-Match: " + alices});
  EXPECT_EQ(bobs_with_alices_tag.status, 200);
}

}  // namespace
}  // namespace tuvo::test
