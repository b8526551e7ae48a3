// Lists, folders, views, workspaces and project overviews.
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// server must be declared before alice, whose initializer asks it for its origin. SetUp then
// registers the account and looks up the Inbox that the tests use as their ready-made list.
class ListsApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  // Searches the whole tree depth first, reading it from the service again on each call, so the
  // result shows the state after the latest write. An id that is not in the tree gives a null
  // json, and the archive and delete checks rely on that to prove a list is gone.
  json node(const std::string& id) {
    std::vector<json> stack;
    for (const auto& n : alice.get("/lists/tree").json) stack.push_back(n);
    while (!stack.empty()) {
      // Copied before pop_back, which destroys the element on the stack.
      json n = stack.back();
      stack.pop_back();
      if (n["id"] == id) return n;
      for (const auto& c : n["children"]) stack.push_back(c);
    }
    return nullptr;
  }
  // Keeps the order in which the service returns the children, so the move tests can compare
  // positions by name.
  std::vector<std::string> child_names(const json& n) {
    std::vector<std::string> out;
    for (const auto& c : n["children"]) out.push_back(c["name"]);
    return out;
  }
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

TEST_F(ListsApi, AListNodeHasTheRecordsFields) {
  create_task(alice, {{"title", "open"}, {"listId", inbox}});
  auto done = create_task(alice, {{"title", "done"}, {"listId", inbox}});
  // Sent without a body, this still completes the task: the open count expected below is 1 of the
  // 2 tasks.
  alice.post("/tasks/" + done["id"].get<std::string>() + "/complete");
  const json inbox_node = node(inbox);
  const std::vector<std::string> keys = {"id",
                                         "name",
                                         "parentListId",
                                         "children",
                                         "isFolder",
                                         "workspaceId",
                                         "color",
                                         "icon",
                                         "access",
                                         "shared",
                                         "sharedBy",
                                         "openTaskCount",
                                         "isProject",
                                         "projectStatus",
                                         "outcome",
                                         "goalId",
                                         "moveCompletedToStatus",
                                         "notifyTaskAdded",
                                         "notifyTaskCompleted",
                                         "defaultView"};
  // The size check together with the loop pins the exact set of fields. A field added to the node
  // fails here until it is also added to keys.
  EXPECT_EQ(inbox_node.size(), keys.size()) << inbox_node.dump();
  for (const auto& k : keys) EXPECT_TRUE(inbox_node.contains(k)) << k;
  EXPECT_EQ(inbox_node["access"], "owner");
  EXPECT_EQ(inbox_node["shared"], false);
  EXPECT_TRUE(inbox_node["sharedBy"].is_null());
  EXPECT_EQ(inbox_node["openTaskCount"], 1);
  EXPECT_EQ(inbox_node["outcome"], "");
  EXPECT_EQ(inbox_node["projectStatus"], "active");
  EXPECT_TRUE(inbox_node["defaultView"].is_null());
  EXPECT_EQ(inbox_node["children"], json::array());
  const auto workspaces = alice.get("/workspaces").json;
  // Fatal on purpose, because the next line indexes the first workspace.
  ASSERT_EQ(workspaces.size(), 1u);
  EXPECT_EQ(inbox_node["workspaceId"], workspaces[0]["id"]);
}

TEST_F(ListsApi, NestedListsTakeTheParentsWorkspaceAndMoveByPosition) {
  const std::string other_ws = "ws-side";
  const std::string me = alice.get("/auth/me").json["id"];
  // Inserted straight into the database as a second, non-personal workspace owned by alice, so
  // that it differs from the one her Inbox is in.
  server.sql(
      "INSERT INTO workspaces (id, owner_id, name, is_personal, created_at, updated_at)"
      " VALUES ('" +
      other_ws + "', '" + me +
      "', 'Side', 0, '2024-01-01T00:00:00.000Z',"
      " '2024-01-01T00:00:00.000Z')");
  auto projects = create_list(alice, {{"name", "Projects"},
                                      {"isFolder", true},
                                      {"workspaceId", other_ws},
                                      {"icon", "pack:lucide:folder"}});
  const std::string pid = projects["id"];
  EXPECT_EQ(projects["workspaceId"], other_ws);
  EXPECT_EQ(projects["isFolder"], true);
  for (const char* name : {"A", "B", "C"}) {
    // No workspaceId is sent, so the value checked next can only come from the parent.
    auto child = create_list(alice, {{"name", name}, {"parentListId", pid}});
    EXPECT_EQ(child["workspaceId"], other_ws) << "under a parent: the parent's workspace";
    EXPECT_EQ(child["parentListId"], pid);
  }
  EXPECT_EQ(child_names(node(pid)), (std::vector<std::string>{"A", "B", "C"}));

  const std::string a = list_id_named(alice, "A");
  // Taking A out of A, B, C leaves B, C, and position 2 in that pair is the end, giving B, C, A.
  // Counted with A still in place, 2 would have meant the slot before C.
  auto moved = alice.post("/lists/" + a + "/move", {{"parentListId", pid}, {"position", 2}});
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_EQ(child_names(node(pid)), (std::vector<std::string>{"B", "C", "A"}))
      << "the position is counted without the moved list";
  alice.post("/lists/" + a + "/move", {{"parentListId", pid}, {"position", 0}});
  EXPECT_EQ(child_names(node(pid)), (std::vector<std::string>{"A", "B", "C"}));

  // To the top, then into the Inbox's personal workspace by moving under it.
  auto top = alice.post("/lists/" + a + "/move", {{"parentListId", nullptr}});
  EXPECT_TRUE(top.json["parentListId"].is_null());
  auto under_inbox = alice.post("/lists/" + a + "/move", {{"parentListId", inbox}});
  EXPECT_EQ(under_inbox.json["workspaceId"], node(inbox)["workspaceId"]);

  // B is a child of the Projects folder, so putting the folder under B would make a cycle. The
  // move is refused with 400 and the folder stays at the top level, which the workspace change
  // below needs.
  auto loop = alice.post("/lists/" + pid + "/move", {{"parentListId", list_id_named(alice, "B")}});
  EXPECT_EQ(loop.status, 400);
  EXPECT_EQ(loop.error_code(), "INVALID_PARENT");

  // A top-level list moves to another workspace with everything inside it.
  auto assigned =
      alice.post("/lists/" + pid + "/workspace", {{"workspaceId", node(inbox)["workspaceId"]}});
  ASSERT_EQ(assigned.status, 200) << assigned.body;
  // B was not named in the request. It follows its parent from the side workspace into the
  // personal one.
  EXPECT_EQ(node(list_id_named(alice, "B"))["workspaceId"], node(inbox)["workspaceId"]);
  // A nested list takes its workspace from its parent, so it cannot be assigned one by itself,
  // even one that alice owns.
  EXPECT_EQ(
      alice.post("/lists/" + list_id_named(alice, "B") + "/workspace", {{"workspaceId", other_ws}})
          .error_code(),
      "NOT_TOP_LEVEL");
}

TEST_F(ListsApi, SettingsArchiveAndDeleteWithEverythingInside) {
  auto work = create_list(alice, {{"name", "Work"}, {"color", "#3b82f6"}});
  const std::string wid = work["id"];
  // Sends several settings at once. A null clears a value: the color set at creation comes back as
  // null.
  auto patched = alice.patch("/lists/" + wid, {{"name", "Work stuff"},
                                               {"isProject", true},
                                               {"outcome", "Shipped"},
                                               {"projectStatus", "on_hold"},
                                               {"goalId", nullptr},
                                               {"moveCompletedToStatus", true},
                                               {"notifyTaskAdded", false},
                                               {"icon", "emoji:🚀"},
                                               {"color", nullptr}});
  ASSERT_EQ(patched.status, 200) << patched.body;
  EXPECT_EQ(patched.json["name"], "Work stuff");
  EXPECT_EQ(patched.json["isProject"], true);
  EXPECT_EQ(patched.json["outcome"], "Shipped");
  EXPECT_EQ(patched.json["projectStatus"], "on_hold");
  EXPECT_TRUE(patched.json["goalId"].is_null());
  // A goal must be one of the user's own: an id of no goal of theirs changes nothing.
  auto foreign_goal = alice.patch("/lists/" + wid, {{"goalId", "goal-1"}, {"name", "Renamed"}});
  EXPECT_EQ(foreign_goal.status, 404) << foreign_goal.body;
  EXPECT_EQ(foreign_goal.error_message(), "Goal not found.");
  // The refused patch also carried a valid new name. The old name still being there shows that the
  // patch is applied as a whole or not at all.
  EXPECT_EQ(node(wid)["name"], "Work stuff");
  EXPECT_TRUE(node(wid)["goalId"].is_null());
  // patched still holds the answer to the first, successful patch, so these checks are not
  // affected by the refused one in between.
  EXPECT_EQ(patched.json["notifyTaskAdded"], false);
  EXPECT_EQ(patched.json["icon"], "emoji:🚀");
  EXPECT_TRUE(patched.json["color"].is_null());

  // A nested list with a task in it, so that archiving and deleting the outer list can be seen to
  // reach two levels down.
  auto sub = create_list(alice, {{"name", "Sub"}, {"parentListId", wid}});
  auto task = create_task(alice, {{"title", "Inside"}, {"listId", sub["id"]}});

  auto archived = alice.post("/lists/" + wid + "/archive", {{"isArchived", true}});
  EXPECT_EQ(archived.json["isArchived"], true);
  // An archived list leaves the normal tree, and node returns null for it.
  EXPECT_TRUE(node(wid).is_null());
  const auto archive = alice.get("/lists/archived").json;
  // One entry, not two: Sub stays nested under its archived parent instead of being listed as a
  // root of its own.
  ASSERT_EQ(archive.size(), 1u);
  EXPECT_EQ(archive[0]["id"], wid);
  EXPECT_EQ(archive[0]["children"][0]["name"], "Sub");
  // The same endpoint restores the list. It has to be back before the delete below, so that the
  // delete is tested on an active list.
  alice.post("/lists/" + wid + "/archive", {{"isArchived", false}});
  EXPECT_FALSE(node(wid).is_null());
  EXPECT_EQ(alice.get("/lists/archived").json, json::array());

  ASSERT_EQ(alice.del("/lists/" + wid).status, 200);
  EXPECT_TRUE(node(wid).is_null());
  // Deleting the list took the nested list and its task with it. Reading the task gives 404, while
  // deleting it once more is accepted, so a client that repeats a queued delete does not get an
  // error.
  EXPECT_EQ(alice.get("/tasks/" + task["id"].get<std::string>()).status, 404);
  EXPECT_EQ(alice.del("/tasks/" + task["id"].get<std::string>()).status, 200)
      << "a queued delete of a task inside replays harmlessly";
  EXPECT_EQ(alice.get("/tasks/tree?listId=" + sub["id"].get<std::string>()).status, 404);
}

TEST_F(ListsApi, ViewModesStatesAndDefaultViews) {
  EXPECT_EQ(alice.get("/lists/view-prefs").json, json::object());
  auto modes = alice.put("/lists/" + inbox + "/view", {{"view", "board"}});
  // The answer to a write is the map from list id to view mode, here with its single entry, and
  // not just the mode that was sent.
  EXPECT_EQ(modes.json, json({{inbox, "board"}}));
  EXPECT_EQ(alice.put("/lists/" + inbox + "/view", {{"view", "kanban"}}).status, 400);

  // Sets a value for several kinds of option, so that the comparisons below check a full round
  // trip. JSON objects compare without regard to key order, but the fieldOrder array has to come
  // back in the same order.
  const json state = {{"sort", "manual"},
                      {"completed", true},
                      {"hidden", false},
                      {"fields", {{"due", true}, {"status", false}, {"assignee", true}}},
                      {"fieldOrder", {"status", "due", "assignee"}},
                      {"groupBy", "priority"},
                      {"boardGroupBy", "status_swimlane"},
                      {"boardDensity", "compact"}};
  auto states = alice.put("/lists/" + inbox + "/view-state", state);
  ASSERT_EQ(states.status, 200) << states.body;
  // The write answers with the same map, keyed by list id, that the later read of view-states
  // returns.
  EXPECT_EQ(states.json, json({{inbox, state}}));
  EXPECT_EQ(alice.get("/lists/view-states").json, json({{inbox, state}}));
  auto bad = alice.put("/lists/" + inbox + "/view-state", {{"boardDensity", "cozy"}});
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.error_code(), "INVALID_VIEW");
  // Deleting the state answers with what is left of the map. Empty means that the refused "cozy"
  // write left nothing behind either.
  EXPECT_EQ(alice.del("/lists/" + inbox + "/view-state").json, json::object());

  auto list = alice.post("/lists/" + inbox + "/default-view", state);
  ASSERT_EQ(list.status, 200) << list.body;
  // The default view belongs to the list record, apart from the view state deleted just above, so
  // it appears on the node and not in the view-states map.
  EXPECT_EQ(list.json["defaultView"], state);
  EXPECT_EQ(node(inbox)["defaultView"], state);
}

TEST_F(ListsApi, ProjectOverviewCountsTheListAndItsNestedLists) {
  auto project = create_list(alice, {{"name", "Launch"}, {"isProject", true}});
  const std::string pid = project["id"];
  // Three of the four tasks go into this nested list, so the totals come out right only if the
  // overview looks below the project itself.
  auto part = create_list(alice, {{"name", "Part"}, {"parentListId", pid}});
  create_task(alice,
              {{"title", "overdue"}, {"listId", pid}, {"dueAt", "2020-01-01T00:00:00.000Z"}});
  create_task(alice, {{"title", "open"}, {"listId", part["id"]}});
  for (const char* title : {"one", "two"}) {
    // Both are completed during the test, so they fall within the last seven days and none fall in
    // the seven before. That is what makes the trend "accelerating".
    auto t = create_task(alice, {{"title", title}, {"listId", part["id"]}});
    alice.post("/tasks/" + t["id"].get<std::string>() + "/complete");
  }
  auto r = alice.get("/projects/" + pid + "/overview");
  ASSERT_EQ(r.status, 200) << r.body;
  // 2 of 4 tasks done gives 50 percent. The task due in 2020 is still open and is the one overdue
  // task, since the others have no due date.
  EXPECT_EQ(r.json,
            json({{"totalTasks", 4},
                  {"completedTasks", 2},
                  {"percentComplete", 50},
                  {"overdueTasks", 1},
                  {"momentum",
                   {{"trend", "accelerating"}, {"completedLast7", 2}, {"completedPrev7", 0}}}}));
}

TEST_F(ListsApi, BadListInput) {
  // path owns its text because most rows build it from the Inbox id at run time, while method and
  // code are literals.
  struct Row {
    const char* method;
    std::string path;
    json body;
    const char* code;
  };
  // An absent required field is MISSING_FIELD, a wrong type or value is INVALID_FIELD, and a list
  // moved under itself is INVALID_PARENT. A move needs parentListId to be present even though null
  // is a valid value meaning the top level. A number does not pass for a boolean, and a name of
  // blanks does not pass for a name.
  const std::vector<Row> table = {
      {"POST", "/lists", json::object(), "MISSING_FIELD"},
      {"POST", "/lists", {{"name", "  "}}, "INVALID_FIELD"},
      {"POST", "/lists", {{"name", "x"}, {"color", "blue"}}, "INVALID_FIELD"},
      {"POST", "/lists", {{"name", "x"}, {"isFolder", "yes"}}, "INVALID_FIELD"},
      {"PATCH", "/lists/" + inbox, {{"projectStatus", "paused"}}, "INVALID_FIELD"},
      {"PATCH", "/lists/" + inbox, {{"outcome", std::string(2001, 'x')}}, "INVALID_FIELD"},
      {"PATCH", "/lists/" + inbox, {{"notifyTaskAdded", 1}}, "INVALID_FIELD"},
      {"POST", "/lists/" + inbox + "/move", json::object(), "MISSING_FIELD"},
      {"POST",
       "/lists/" + inbox + "/move",
       {{"parentListId", nullptr}, {"position", "top"}},
       "INVALID_FIELD"},
      {"POST", "/lists/" + inbox + "/move", {{"parentListId", inbox}}, "INVALID_PARENT"},
      {"POST", "/lists/" + inbox + "/archive", json::object(), "MISSING_FIELD"},
      {"POST", "/lists/" + inbox + "/workspace", json::object(), "MISSING_FIELD"},
  };
  for (const auto& row : table) {
    const std::string method = row.method;
    // Whatever is not POST goes out as PATCH, so a row with another method needs a new branch
    // here.
    auto r = method == "POST" ? alice.post(row.path, row.body) : alice.patch(row.path, row.body);
    // The row is printed with the failure, since all rows share these two checks.
    EXPECT_EQ(r.status, 400) << method << " " << row.path << " " << row.body.dump();
    EXPECT_EQ(r.error_code(), row.code) << method << " " << row.path << " " << row.body.dump();
  }
}

TEST_F(ListsApi, AnotherAccountsListIdsAnswer404Everywhere) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const std::string theirs = list_id_named(bob, "Inbox");
  const std::string their_ws = bob.get("/workspaces").json[0]["id"];
  const std::string json_state = R"({"sort":"manual"})";
  // The foreign id may sit in the path or in the body. Rows that use alice's own Inbox check that
  // a parent or workspace belonging to bob is refused even when the list being changed is hers.
  struct Call {
    std::string method, path;
    json body;
  };
  const std::vector<Call> calls = {
      {"PATCH", "/lists/" + theirs, {{"name", "Mine"}}},
      {"DELETE", "/lists/" + theirs, nullptr},
      {"POST", "/lists/" + theirs + "/move", {{"parentListId", nullptr}}},
      {"POST", "/lists/" + inbox + "/move", {{"parentListId", theirs}}},
      {"POST", "/lists/" + theirs + "/workspace", {{"workspaceId", their_ws}}},
      {"POST", "/lists/" + inbox + "/workspace", {{"workspaceId", their_ws}}},
      {"POST", "/lists/" + theirs + "/archive", {{"isArchived", true}}},
      {"POST", "/lists", {{"name", "x"}, {"parentListId", theirs}}},
      {"POST", "/lists", {{"name", "x"}, {"workspaceId", their_ws}}},
      {"PUT", "/lists/" + theirs + "/view", {{"view", "board"}}},
      {"POST", "/lists/" + theirs + "/default-view", json::parse(json_state)},
      {"PUT", "/lists/" + theirs + "/view-state", json::parse(json_state)},
      {"DELETE", "/lists/" + theirs + "/view-state", nullptr},
      {"GET", "/projects/" + theirs + "/overview", nullptr},
  };
  for (const auto& c : calls) {
    // The branches exclude one another. A method without a branch would leave r as it was
    // constructed, with no request sent, so a new method in the table needs its own line. The null
    // bodies of the GET and DELETE rows are not sent.
    HttpResult r;
    if (c.method == "GET") r = alice.get(c.path);
    if (c.method == "POST") r = alice.post(c.path, c.body);
    if (c.method == "PUT") r = alice.put(c.path, c.body);
    if (c.method == "PATCH") r = alice.patch(c.path, c.body);
    if (c.method == "DELETE") r = alice.del(c.path);
    // 404 rather than 403 gives no sign that the id exists in another account.
    EXPECT_EQ(r.status, 404) << c.method << " " << c.path << " -> " << r.body;
  }
  // A refusal must also have had no effect. Bob's Inbox was not renamed, deleted or given a
  // default view, and alice still has just her Inbox although three of the calls could have added
  // or moved something.
  const auto bob_tree = bob.get("/lists/tree").json;
  ASSERT_EQ(bob_tree.size(), 1u);
  EXPECT_EQ(bob_tree[0]["name"], "Inbox");
  EXPECT_TRUE(bob_tree[0]["defaultView"].is_null());
  EXPECT_EQ(alice.get("/lists/tree").json.size(), 1u) << "nothing was created on the way";
}

TEST_F(ListsApi, WorkspacesListThePersonalOneAndThoseJoined) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const auto mine = alice.get("/workspaces").json;
  ASSERT_EQ(mine.size(), 1u);
  // The id is generated, so it is compared with itself. The other six fields and the absence of
  // further ones are what this checks.
  EXPECT_EQ(mine[0], json({{"id", mine[0]["id"]},
                           {"name", "Personal Workspace"},
                           {"iconUrl", nullptr},
                           {"isPersonal", true},
                           {"role", "owner"},
                           {"memberCount", 0},
                           {"ownerEmail", nullptr}}));
  const std::string bob_id = bob.get("/auth/me").json["id"];
  const std::string alice_id = alice.get("/auth/me").json["id"];
  server.sql(
      "INSERT INTO workspaces (id, owner_id, name, is_personal, created_at, updated_at)"
      " VALUES ('team', '" +
      alice_id +
      "', 'Team', 0, '2024-01-01T00:00:00.000Z',"
      " '2024-01-01T00:00:00.000Z')");
  // Bob's membership is stored as already accepted and tied to his user id, so no invitation step
  // is needed before he sees the workspace.
  server.sql(
      "INSERT INTO workspace_members (workspace_id, email, user_id, accepted, created_at)"
      " VALUES ('team', 'bob@example.com', '" +
      bob_id + "', 1, '2024-01-01T00:00:00.000Z')");
  // Written behind the service's back: say so as its own writes do, for both accounts' reads.
  for (const auto& id : {alice_id, bob_id}) {
    server.sql("INSERT INTO change_counters (user_id, family, counter) VALUES ('" + id +
               "', 'workspaces', 1000)");
  }
  const auto alices = alice.get("/workspaces").json;
  ASSERT_EQ(alices.size(), 2u);
  // Bob is the one member counted. The owner is not, which is also why the personal workspace
  // above shows 0.
  EXPECT_EQ(alices[1]["memberCount"], 1);
  const auto bobs = bob.get("/workspaces").json;
  ASSERT_EQ(bobs.size(), 2u);
  // The personal workspace comes first and the joined one second, for bob as for alice.
  EXPECT_EQ(bobs[0]["isPersonal"], true);
  EXPECT_EQ(bobs[1]["role"], "member");
  // The owner's address is filled in for a workspace that belongs to someone else. It is null on
  // alice's own personal one.
  EXPECT_EQ(bobs[1]["ownerEmail"], "alice@example.com");
}

}  // namespace
}  // namespace tuvo::test
