// Organize: suggestions from the account's own open tasks, and applying one — filing loose tasks
// into a new list, tagging tasks — only ever to the user's own tasks.
#include <algorithm>
#include <set>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Runs the suggest-then-apply cycle over HTTP: a test creates tasks, reads the suggestions, posts
// the task ids of one to /organize/apply, and reads tasks and suggestions again to see the effect.
// The fixture registers alice before each test; tests that need a second account or no session add
// another client against the same server. A suggestion is looked up by a textual id such as
// "tag:@phone", and its absence after applying shows that the work is done.
class OrganizeApi : public ::testing::Test {
 protected:
  void SetUp() override { alice.register_user("alice@example.com"); }
  json suggestions(HttpClient& client) {
    const auto r = client.get("/organize/suggestions");
    // EXPECT rather than ASSERT, because ASSERT may only be used in a function returning void.
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json["suggestions"];
  }
  // The result points into the given list, so that list must outlive it. Passing a temporary is
  // fine only where the pointer is compared with null in the same expression.
  static const json* find(const json& list, const std::string& id) {
    for (const auto& s : list) {
      if (s["id"] == id) return &s;
    }
    return nullptr;
  }
  TestServer server;
  HttpClient alice{server.origin()};
};

TEST_F(OrganizeApi, TenLooseTasksLabelledAlikeAreFiledIntoANewList) {
  std::set<std::string> garden;
  const std::string inbox = list_id_named(alice, "Inbox");
  // Even rows name no list and odd rows name the Inbox, five of each, so both kinds of loose task
  // must be gathered.
  for (int i = 0; i < 10; ++i) {
    json body = {{"title", "Plant row " + std::to_string(i)}, {"contextTags", {"garden"}}};
    if (i % 2 == 1) body["listId"] = inbox;  // the Inbox counts as loose too
    garden.insert(create_task(alice, body)["id"].get<std::string>());
  }
  const auto work = create_list(alice, {{"name", "Work"}});
  // Carries the same label but sits in a list of its own, so it must stay out of the suggestion.
  create_task(alice, {{"title", "Weed beds"}, {"listId", work["id"]}, {"contextTags", {"garden"}}});

  const auto list = suggestions(alice);
  const json* s = find(list, "group:label:garden");
  ASSERT_NE(s, nullptr) << list.dump();
  EXPECT_EQ((*s)["kind"], "group");
  EXPECT_EQ((*s)["listName"], "Garden");
  EXPECT_TRUE((*s)["tag"].is_null());
  // The size is checked on the array first, because the set built next would hide a repeated id.
  EXPECT_EQ((*s)["taskIds"].size(), 10u) << "the task filed in Work is not loose";
  std::set<std::string> ids((*s)["taskIds"].begin(), (*s)["taskIds"].end());
  EXPECT_EQ(ids, garden);
  // Only five tasks are shown in full, while taskIds carries all ten; applying must therefore use
  // taskIds.
  ASSERT_EQ((*s)["tasks"].size(), 5u) << "a preview";
  EXPECT_TRUE((*s)["tasks"][0].contains("listName"));

  const auto r = alice.post(
      "/organize/apply",
      {{"kind", "group"}, {"tag", nullptr}, {"listName", "Garden"}, {"taskIds", (*s)["taskIds"]}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["applied"], 10);
  const std::string created = r.json["listId"];
  EXPECT_EQ(list_id_named(alice, "Garden"), created);
  for (const auto& id : garden) {
    EXPECT_EQ(alice.get("/tasks/" + id).json["listId"], created);
  }
  EXPECT_EQ(find(suggestions(alice), "group:label:garden"), nullptr) << "nothing left to file";

  // Applied again (a second window), it files nothing more and makes no second list.
  const auto again = alice.post(
      "/organize/apply", {{"kind", "group"}, {"listName", "garden"}, {"taskIds", (*s)["taskIds"]}});
  ASSERT_EQ(again.status, 200);
  // The count covers tasks actually moved: all ten are already in the list, so it is 0 and not 10.
  EXPECT_EQ(again.json["applied"], 0);
  // This request says "garden" and the list is called "Garden", so an existing list is matched
  // without regard to case.
  EXPECT_EQ(again.json["listId"], created);
}

TEST_F(OrganizeApi, TasksStartingWithACallAreTaggedPhone) {
  std::vector<std::string> ids;
  for (const char* title : {"Call the plumber", "Text Sam", "Ring the bank"}) {
    ids.push_back(create_task(alice, {{"title", title}})["id"]);
  }
  const json* s = nullptr;
  const auto list = suggestions(alice);
  s = find(list, "tag:@phone");
  ASSERT_NE(s, nullptr) << list.dump();
  EXPECT_EQ((*s)["tag"], "@phone");
  EXPECT_TRUE((*s)["listName"].is_null());

  const auto r = alice.post("/organize/apply",
                            {{"kind", "tag"}, {"tag", "@phone"}, {"taskIds", (*s)["taskIds"]}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["applied"], 3);
  // Tagging involves no list, so the field is left out rather than sent as null.
  EXPECT_FALSE(r.json.contains("listId"));
  for (const auto& id : ids) {
    EXPECT_EQ(alice.get("/tasks/" + id).json["contextTags"], json::array({"@phone"}));
  }
  // Once the tasks carry the tag, the suggestion no longer appears.
  EXPECT_EQ(find(suggestions(alice), "tag:@phone"), nullptr);
}

TEST_F(OrganizeApi, AnotherAccountsTasksAreNeverTouched) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const auto bobs = create_task(bob, {{"title", "Call Bob's mum"}});
  const auto mine = create_task(alice, {{"title", "Call mine"}});
  // Alice's own task comes first, so a service that worked through the ids one by one would have
  // tagged it before meeting Bob's. The request must be refused as a whole.
  const auto r =
      alice.post("/organize/apply",
                 {{"kind", "tag"}, {"tag", "@phone"}, {"taskIds", {mine["id"], bobs["id"]}}});
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(alice.get("/tasks/" + mine["id"].get<std::string>()).json["contextTags"], json::array())
      << "nothing changed";
  EXPECT_EQ(bob.get("/tasks/" + bobs["id"].get<std::string>()).json["contextTags"], json::array());

  // A task of one's own deleted since the suggestion was read is passed over.
  ASSERT_EQ(alice.del("/tasks/" + mine["id"].get<std::string>()).status, 200);
  const auto other = create_task(alice, {{"title", "Call later"}});
  const auto skipped = alice.post(
      "/organize/apply",
      {{"kind", "group"}, {"listName", "Calls"}, {"taskIds", {mine["id"], other["id"]}}});
  ASSERT_EQ(skipped.status, 200) << skipped.body;
  // Two ids were sent and one is deleted, so one is applied. A deleted task of one's own is
  // skipped, whereas a foreign one fails the request.
  EXPECT_EQ(skipped.json["applied"], 1);
}

TEST_F(OrganizeApi, BadApplyRequestsAreRefused) {
  const auto t = create_task(alice, {{"title", "x"}});
  const json ids = json::array({t["id"]});
  // Each body has a single defect: an unknown kind, a missing, spaced or empty tag, a blank or
  // overlong list name, or task ids that are empty, of the wrong type or absent. The other fields
  // stay valid, so the refusal can only come from that defect.
  const json bodies[] = {
      {{"kind", "move"}, {"taskIds", ids}},
      {{"kind", "tag"}, {"taskIds", ids}},
      {{"kind", "tag"}, {"tag", "@two words"}, {"taskIds", ids}},
      {{"kind", "tag"}, {"tag", "@"}, {"taskIds", ids}},
      {{"kind", "group"}, {"listName", "   "}, {"taskIds", ids}},
      {{"kind", "group"}, {"listName", std::string(201, 'x')}, {"taskIds", ids}},
      {{"kind", "group"}, {"listName", "L"}, {"taskIds", json::array()}},
      {{"kind", "group"}, {"listName", "L"}, {"taskIds", {42}}},
      {{"kind", "group"}, {"listName", "L"}},
  };
  for (const auto& body : bodies) {
    EXPECT_EQ(alice.post("/organize/apply", body).status, 400) << body.dump();
  }
  const auto tree = alice.get("/lists/tree").json;
  // The one list is the Inbox the account starts with; a list created before the ids were checked
  // would make it two.
  EXPECT_EQ(tree.size(), 1u) << "no list was made";
  // "phone" without the at sign is taken as "@phone".
  const auto r =
      alice.post("/organize/apply", {{"kind", "tag"}, {"tag", "phone"}, {"taskIds", ids}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(alice.get("/tasks/" + t["id"].get<std::string>()).json["contextTags"],
            json::array({"@phone"}));
}

TEST_F(OrganizeApi, AFreshAccountHasNothingToTidy) {
  EXPECT_TRUE(suggestions(alice).empty());
  HttpClient anonymous(server.origin());
  EXPECT_EQ(anonymous.get("/organize/suggestions").status, 401);
}

}  // namespace
}  // namespace tuvo::test
