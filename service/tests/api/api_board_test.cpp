// Statuses, the board, labels and task types.
#include <algorithm>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own server object
// and a newly registered alice. The tests drive the HTTP interface only and compare the JSON it
// answers; statuses come either from the account's global set (listId null) or from one list.
class BoardApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  // Creates a status and returns the server's record, whose id and position the tests go on to
  // use. The check is non-fatal: after a failure the test continues with whatever body came back.
  json status(const json& body) {
    auto r = alice.post("/statuses", body);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json;
  }
  // Finds a column by its label, not its index, so a check does not depend on column order. The
  // result refers into `board`, so pass a named object that outlives it.
  static const json& column(const json& board, const std::string& label) {
    for (const auto& c : board["columns"]) {
      if (c["label"] == label) return c;
    }
    // A static null value gives the reference something to point at after the failure is recorded.
    static const json none;
    ADD_FAILURE() << "no column " << label << " in " << board["columns"].dump();
    return none;
  }
  // Copies the labels in the order the server sent them, so comparing the result checks column
  // order too. Because they are copies, a temporary board may be passed in.
  static std::vector<std::string> labels(const json& board) {
    std::vector<std::string> out;
    for (const auto& c : board["columns"]) out.push_back(c["label"]);
    return out;
  }
  // The server must stay declared before the client: members are initialised in declaration order,
  // and the client takes its origin from the server.
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

using Names = std::vector<std::string>;

TEST_F(BoardApi, ANewAccountHasTheDefaultGlobalStatuses) {
  const auto all = alice.get("/statuses").json;
  ASSERT_EQ(all.size(), 3u);
  // The id is taken from the answer itself, as it cannot be known beforehand. Comparing the whole
  // object pins every other field and also fails when a field is added or missing.
  EXPECT_EQ(all[0], json({{"id", all[0]["id"]},
                          {"name", "To Do"},
                          {"listId", nullptr},
                          {"position", 0},
                          {"color", "#8e8e93"},
                          {"isCompleted", false},
                          {"canonicalKey", "todo"},
                          {"taskCount", 0}}));
  EXPECT_EQ(all[1]["name"], "In Progress");
  EXPECT_EQ(all[2]["name"], "Done");
  EXPECT_EQ(all[2]["isCompleted"], true);
  // Deleting them all is respected: they do not come back.
  for (const auto& s : all) alice.del("/statuses/" + s["id"].get<std::string>());
  EXPECT_EQ(alice.get("/statuses").json, json::array());
}

// The completed mark is exclusive within one list's own statuses, and separately within the global
// set. The test moves the mark twice inside the Inbox, from Shipped to Closed and back, and
// expects the global Done to be untouched by it.
TEST_F(BoardApi, AListsColumnsKeepOneCompletedColumnAndStatusesForAListIncludeTheGlobalOnes) {
  auto doing = status({{"name", "Doing"}, {"listId", inbox}, {"color", "#5b8def"}});
  auto shipped = status({{"name", "Shipped"}, {"listId", inbox}, {"isCompleted", true}});
  auto closed = status({{"name", "Closed"}, {"listId", inbox}, {"isCompleted", true}});
  EXPECT_GT(closed["position"].get<double>(), doing["position"].get<double>());
  const auto for_list = alice.get("/statuses?listId=" + inbox).json;
  int completed = 0;
  for (const auto& s : for_list) {
    // Global statuses are in this answer too, and Done among them is completed, so the list id has
    // to be part of the condition.
    if (s["listId"] == inbox && s["isCompleted"] == true) ++completed;
  }
  EXPECT_EQ(completed, 1) << "marking Closed cleared Shipped";
  EXPECT_EQ(for_list.size(), 6u) << "three own and three global";
  // Hands the mark back to the first status, along with a new name and canonicalKey in the same
  // request. The number of statuses must stay at 6: nothing is added or merged by the change.
  auto marked = alice.patch("/statuses/" + shipped["id"].get<std::string>(),
                            {{"isCompleted", true}, {"name", "Live"}, {"canonicalKey", "done"}});
  EXPECT_EQ(marked.json["name"], "Live");
  EXPECT_EQ(alice.get("/statuses?listId=" + inbox).json.size(), 6u);
  // Now that the renamed status holds the mark, Closed must have lost it.
  for (const auto& s : alice.get("/statuses").json) {
    if (s["id"] == closed["id"]) {
      EXPECT_EQ(s["isCompleted"], false);
    }
  }
  // The global set keeps its own completed column.
  int global_completed = 0;
  for (const auto& s : alice.get("/statuses").json) {
    if (s["listId"].is_null() && s["isCompleted"] == true) ++global_completed;
  }
  EXPECT_EQ(global_completed, 1);
}

// Covers both sources of a single list's columns: the global statuses while the list has none of
// its own, then its own once one exists. Five tasks are made, of which three may show as cards.
TEST_F(BoardApi, ASingleListBoardHasNoneThenItsBoardStatuses) {
  const auto globals = alice.get("/statuses").json;
  // The indexes rely on the default order To Do, In Progress, Done.
  const std::string todo = globals[0]["id"], done = globals[2]["id"];
  auto a = create_task(alice, {{"title", "A"}, {"listId", inbox}, {"statusId", todo}});
  auto b = create_task(alice, {{"title", "B"}, {"listId", inbox}});
  auto c = create_task(alice, {{"title", "C"}, {"listId", inbox}, {"statusId", done}});
  alice.post("/tasks/" + c["id"].get<std::string>() + "/complete");
  // Hidden until 2099, this task shares the To Do status with A, so if deferral were ignored it
  // would show up in that column's taskIds.
  create_task(alice, {{"title", "Later"},
                      {"listId", inbox},
                      {"statusId", todo},
                      {"hideUntil", "2099-01-01T00:00:00.000Z"}});
  alice.post("/tasks/" + a["id"].get<std::string>() + "/subtasks", {{"title", "Sub"}});

  auto r = alice.get("/board?scope=list&listId=" + inbox + "&groupBy=status");
  ASSERT_EQ(r.status, 200) << r.body;
  const json board = r.json;
  // The column for tasks without a status comes first and is present on every board these tests
  // group by status.
  EXPECT_EQ(labels(board), (Names{"No Status", "To Do", "In Progress", "Done"}));
  EXPECT_EQ(board["columns"][0]["key"], "none");
  EXPECT_EQ(column(board, "To Do")["taskIds"], json({a["id"]}));
  EXPECT_EQ(column(board, "To Do")["statusId"], todo);
  EXPECT_EQ(column(board, "No Status")["taskIds"], json({b["id"]}));
  EXPECT_EQ(column(board, "Done")["taskIds"], json({c["id"]})) << "completed cards stay";
  EXPECT_EQ(column(board, "Done")["isCompleted"], true);
  EXPECT_EQ(board["tasks"].size(), 3u) << "no deferred task, no subtask card";
  EXPECT_FALSE(board.contains("swimlanes"));

  // With its own statuses the list's board uses exactly those.
  auto doing = status({{"name", "Doing"}, {"listId", inbox}});
  // Doing is now the list's only own status. A still uses the global To Do and C the global Done,
  // so those two follow it, while In Progress has no task here and drops out.
  EXPECT_EQ(labels(alice.get("/board?listId=" + inbox).json),
            (Names{"No Status", "Doing", "To Do", "Done"}))
      << "statuses its tasks use that are not on the board come after it";
}

// Builds a folder with two lists, each having one status and one task, and reads the same data in
// three groupings: merged status columns, one column per list, and status columns split into a
// lane per list.
TEST_F(BoardApi, NestedBoardsMergeColumnsByMeaningAndGroupByListOrSwimlane) {
  auto folder = create_list(alice, {{"name", "Areas"}, {"isFolder", true}});
  const std::string fid = folder["id"];
  auto one = create_list(alice, {{"name", "One"}, {"parentListId", fid}});
  auto two = create_list(alice, {{"name", "Two"}, {"parentListId", fid}});
  // The two names differ from the global "To Do" in letter case, and the second also in a trailing
  // space. Both have to be matched to it despite that, or the board would show extra columns.
  auto todo1 = status({{"name", "To do"}, {"listId", one["id"]}});
  auto todo2 = status({{"name", "TO DO "}, {"listId", two["id"]}});
  auto t1 = create_task(alice, {{"title", "t1"}, {"listId", one["id"]}, {"statusId", todo1["id"]}});
  auto t2 = create_task(alice, {{"title", "t2"}, {"listId", two["id"]}, {"statusId", todo2["id"]}});

  const json nested = alice.get("/board?scope=nested&listId=" + fid).json;
  EXPECT_EQ(labels(nested), (Names{"No Status", "To Do", "In Progress", "Done"}))
      << "both lists' To Do join the global To Do";
  // Both sides are sorted before comparing, so this checks which cards were merged and not their
  // order.
  auto merged = column(nested, "To Do")["taskIds"].get<std::vector<std::string>>();
  std::sort(merged.begin(), merged.end());
  auto expected = std::vector<std::string>{t1["id"], t2["id"]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(merged, expected) << "one position each in their lists; creation time breaks the tie";
  EXPECT_EQ(column(nested, "To Do")["canonicalKey"], "todo");
  // A merged column stands for several statuses, so it carries no single statusId, unlike a column
  // of the single-list board.
  EXPECT_FALSE(column(nested, "To Do").contains("statusId"));

  const json by_list = alice.get("/board?scope=nested&listId=" + fid + "&groupBy=list").json;
  EXPECT_EQ(labels(by_list), (Names{"No list", "One", "Two"}));
  // Columns grouped by list are keyed "list:" plus the list id. Index 0 is "No list", so One is at
  // 1 and Two at 2.
  EXPECT_EQ(by_list["columns"][1]["key"], "list:" + one["id"].get<std::string>());
  EXPECT_EQ(by_list["columns"][2]["taskIds"], json({t2["id"]}));

  const json lanes =
      alice.get("/board?scope=nested&listId=" + fid + "&groupBy=status_swimlane").json;
  ASSERT_TRUE(lanes.contains("swimlanes"));
  ASSERT_EQ(lanes["swimlanes"].size(), 2u);
  EXPECT_EQ(lanes["swimlanes"][0]["label"], "One");
  // Cells are looked up by column key, so the key is read from the answer instead of being
  // assumed.
  const std::string todo_key = column(lanes, "To Do")["key"];
  // Lane 1 is the list Two: its To Do cell holds t2 alone, although the merged column holds t1 as
  // well. A cell without cards is an empty array, not a missing key.
  EXPECT_EQ(lanes["swimlanes"][1]["cells"][todo_key], json({t2["id"]}));
  EXPECT_EQ(lanes["swimlanes"][1]["cells"]["none"], json::array());
}

// A merged column can hand over the global status id when a card is dropped on it. The list has
// its own status of the same name, so the server is expected to store that one instead of the id
// it was sent.
TEST_F(BoardApi, MovingACardToAMergedColumnsGlobalStatusLandsOnTheListsOwnColumn) {
  auto own = status({{"name", "To Do"}, {"listId", inbox}});
  const std::string global_todo = alice.get("/statuses").json[0]["id"];
  auto task = create_task(alice, {{"title", "Card"}, {"listId", inbox}});
  auto moved = alice.patch("/tasks/" + task["id"].get<std::string>(), {{"statusId", global_todo}});
  EXPECT_EQ(moved.json["statusId"], own["id"]) << "the same meaning on the list's own board";
}

TEST_F(BoardApi, AStatusCountsTheTasksFiledUnderItInEveryList) {
  const auto global_todo = alice.get("/statuses").json[0]["id"];
  auto work = create_list(alice, {{"name", "Work"}});
  auto review = status({{"name", "Review"}, {"listId", inbox}});
  // Wrapping inbox in json gives both elements the same type, which the braced list needs.
  for (const auto& list : {json(inbox), work["id"]}) {
    create_task(alice, {{"title", "Open"}, {"listId", list}, {"statusId", global_todo}});
  }
  auto done =
      create_task(alice, {{"title", "Done"}, {"listId", inbox}, {"statusId", review["id"]}});
  alice.post("/tasks/" + done["id"].get<std::string>() + "/complete", json::object());
  // Reads the statuses afresh on each call, so it sees the current count. An unknown id yields
  // null, which fails the comparison with a number.
  const auto count_of = [&](const json& id) {
    for (const auto& s : alice.get("/statuses").json) {
      if (s["id"] == id) return s["taskCount"];
    }
    return json();
  };
  // One open task in the Inbox and one in Work make 2.
  EXPECT_EQ(count_of(global_todo), 2) << "a shared column counts every list's tasks";
  EXPECT_EQ(count_of(review["id"]), 1) << "completed tasks count too";
  // A rename answers the full record, and its taskCount must still be the real one and not a
  // default of 0.
  auto updated = alice.patch("/statuses/" + review["id"].get<std::string>(), {{"name", "Check"}});
  EXPECT_EQ(updated.json["taskCount"], 1);
  EXPECT_EQ(status({{"name", "New"}})["taskCount"], 0);
}

// Deletes one status with a target and one without. With a target the task takes the new status;
// without one it stays in its list and its status becomes null.
TEST_F(BoardApi, DeletingAStatusReassignsOrDropsItsTasks) {
  auto work = create_list(alice, {{"name", "Work"}});
  auto review = status({{"name", "Review"}, {"listId", inbox}});
  auto ready = status({{"name", "Ready"}, {"listId", work["id"]}});
  auto blocked = status({{"name", "Blocked"}, {"listId", inbox}});
  auto t =
      create_task(alice, {{"title", "Move me"}, {"listId", inbox}, {"statusId", review["id"]}});
  auto step =
      alice.post("/tasks/" + t["id"].get<std::string>() + "/subtasks", {{"title", "Step"}}).json;
  auto u =
      create_task(alice, {{"title", "Lose it"}, {"listId", inbox}, {"statusId", blocked["id"]}});

  // Ready belongs to Work while the task is in the Inbox, so the list is changed in the same
  // request; otherwise the task would hold a status of a list it is not in.
  auto r = alice.del("/statuses/" + review["id"].get<std::string>() +
                     "?reassignTo=" + ready["id"].get<std::string>() +
                     "&moveToList=" + work["id"].get<std::string>());
  ASSERT_EQ(r.status, 200) << r.body;
  const auto moved = alice.get("/tasks/" + t["id"].get<std::string>()).json;
  EXPECT_EQ(moved["statusId"], ready["id"]);
  EXPECT_EQ(moved["listId"], work["id"]);
  EXPECT_EQ(alice.get("/tasks/" + step["id"].get<std::string>()).json["listId"], work["id"])
      << "subtasks go along";

  ASSERT_EQ(alice.del("/statuses/" + blocked["id"].get<std::string>()).status, 200);
  const auto kept = alice.get("/tasks/" + u["id"].get<std::string>()).json;
  EXPECT_TRUE(kept["statusId"].is_null());
  EXPECT_EQ(kept["listId"], inbox);

  // A status cannot take over its own tasks, as it would be gone afterwards; the request is
  // refused with 400.
  auto self = status({{"name", "Self"}, {"listId", inbox}});
  EXPECT_EQ(alice
                .del("/statuses/" + self["id"].get<std::string>() +
                     "?reassignTo=" + self["id"].get<std::string>())
                .status,
            400);
}

// Labels have no creation step here: they follow from the tags on tasks. Clearing the tags of c
// leaves "gone" unused, and home and Home fold together, so five spellings give three labels.
TEST_F(BoardApi, LabelsAreTheDistinctLabelsInUse) {
  create_task(alice, {{"title", "a"}, {"listId", inbox}, {"contextTags", {"home", "@waiting"}}});
  create_task(alice, {{"title", "b"}, {"listId", inbox}, {"contextTags", {"Home", "errand"}}});
  auto c = create_task(alice, {{"title", "c"}, {"listId", inbox}, {"contextTags", {"gone"}}});
  alice.patch("/tasks/" + c["id"].get<std::string>(), {{"contextTags", json::array()}});
  const auto labels = alice.get("/labels").json;
  std::vector<std::string> names;
  for (const auto& l : labels) names.push_back(l["name"]);
  EXPECT_EQ(names.size(), 3u) << labels.dump();
  // "@" sorts before the letters, then comes errand, which puts home at index 2 with one task from
  // a and one from b.
  EXPECT_EQ(labels[0]["name"], "@waiting");
  EXPECT_EQ(labels[2]["taskCount"], 2) << "home and Home are one label";
}

// Walks one type through create, rename, refused changes and delete. Tasks refer to a type by its
// name, so a rename has to be carried over to them.
TEST_F(BoardApi, TaskTypesWithTaskCounts) {
  auto r = alice.post("/task-types",
                      {{"name", "Deep work"}, {"color", "#5b8def"}, {"bestTime", "morning"}});
  ASSERT_EQ(r.status, 201) << r.body;
  const std::string id = r.json["id"];
  EXPECT_EQ(r.json, json({{"id", id},
                          {"name", "Deep work"},
                          {"color", "#5b8def"},
                          {"bestTime", "morning"},
                          {"position", 0},
                          {"taskCount", 0}}));
  auto second = alice.post("/task-types", {{"name", "Errand"}, {"color", "#34c759"}});
  EXPECT_EQ(second.json["position"], 1);
  EXPECT_TRUE(second.json["bestTime"].is_null());
  // Names are unique regardless of letter case, so "deep WORK" clashes with "Deep work".
  EXPECT_EQ(alice.post("/task-types", {{"name", "deep WORK"}, {"color", "#000000"}}).status, 409);

  auto task = create_task(alice, {{"title", "Write"}, {"listId", inbox}, {"type", "Deep work"}});
  EXPECT_EQ(alice.get("/task-types").json[0]["taskCount"], 1);
  auto renamed = alice.put("/task-types/" + id, {{"name", "Focus"}, {"bestTime", nullptr}});
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  EXPECT_EQ(renamed.json["taskCount"], 1);
  EXPECT_EQ(alice.get("/tasks/" + task["id"].get<std::string>()).json["type"], "Focus")
      << "renaming renames it on the tasks";
  // Errand is the name of the second type, so taking it is a conflict (409), while a colour that
  // is not in # form is bad input (400).
  EXPECT_EQ(alice.put("/task-types/" + id, {{"name", "Errand"}}).status, 409);
  EXPECT_EQ(alice.put("/task-types/" + id, {{"color", "red"}}).status, 400);
  EXPECT_EQ(alice.del("/task-types/" + id).status, 200);
  EXPECT_EQ(alice.get("/tasks/" + task["id"].get<std::string>()).json["type"], "Focus")
      << "a task keeps the name of a deleted type";
  EXPECT_EQ(alice.get("/task-types").json.size(), 1u);
}

// Tries to reach bob's records from alice's session through each place an id can stand: the path,
// the query and the body. Each attempt must answer 404.
TEST_F(BoardApi, AnotherAccountsStatusesTypesAndBoardsAnswer404) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const std::string their_list = list_id_named(bob, "Inbox");
  const std::string their_status = bob.get("/statuses").json[0]["id"];
  const std::string their_type =
      bob.post("/task-types", {{"name", "Bob's"}, {"color", "#000000"}}).json["id"];
  const std::string my_status = alice.get("/statuses").json[0]["id"];
  struct Call {
    std::string method, path;
    json body;
  };
  // The two deletes of my_status matter most: the status is alice's own and only the target is
  // foreign. A null body marks calls that send none.
  const std::vector<Call> calls = {
      {"GET", "/statuses?listId=" + their_list, nullptr},
      {"POST", "/statuses", {{"name", "x"}, {"listId", their_list}}},
      {"PATCH", "/statuses/" + their_status, {{"name", "Mine"}}},
      {"DELETE", "/statuses/" + their_status, nullptr},
      {"DELETE", "/statuses/" + my_status + "?reassignTo=" + their_status, nullptr},
      {"DELETE", "/statuses/" + my_status + "?moveToList=" + their_list, nullptr},
      {"POST", "/tasks", {{"title", "x"}, {"listId", inbox}, {"statusId", their_status}}},
      {"PUT", "/task-types/" + their_type, {{"name", "Mine"}}},
      {"DELETE", "/task-types/" + their_type, nullptr},
      {"GET", "/board?listId=" + their_list, nullptr},
      {"GET", "/board?scope=nested&listId=" + their_list, nullptr},
  };
  for (const auto& c : calls) {
    HttpResult r;
    if (c.method == "GET") r = alice.get(c.path);
    if (c.method == "POST") r = alice.post(c.path, c.body);
    if (c.method == "PUT") r = alice.put(c.path, c.body);
    if (c.method == "PATCH") r = alice.patch(c.path, c.body);
    if (c.method == "DELETE") r = alice.del(c.path);
    EXPECT_EQ(r.status, 404) << c.method << " " << c.path << " -> " << r.body;
  }
  // A refusal must also leave nothing half done: bob keeps his three statuses and his type's name,
  // and alice still has the status that the refused deletes named.
  EXPECT_EQ(bob.get("/statuses").json.size(), 3u);
  EXPECT_EQ(bob.get("/task-types").json[0]["name"], "Bob's");
  EXPECT_EQ(alice.get("/statuses").json.size(), 3u);
  EXPECT_EQ(alice.get("/labels").json, json::array());
}

}  // namespace
}  // namespace tuvo::test
