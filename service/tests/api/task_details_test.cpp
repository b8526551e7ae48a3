// The task editor's sections through the API: the lists a task is posted in, what it waits on,
// its wikilinks and backlinks, linked notes, comments and its history; their change events and
// repeated writes; and what deleting a task leaves behind in the database.
#include "support/sse_client.hpp"
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Walks through what hangs off a task: its lists, dependencies, links, notes, comments and
// history, each reached under the task's own path. A list, dependency, note or comment write
// answers with that section as it stands afterwards, so the tests compare the returned rows
// directly and repeat writes to see that nothing changes. The fixture registers an account and
// creates tasks and lists through the API, passing on their ids. Two tests look elsewhere for the
// effect: one waits on the event stream after its writes, and one deletes a task and counts the
// rows left in the database.
class TaskDetailsApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }

  // Returns the id, not the whole task. update() overwrites keys that are already there, so extra
  // can replace the Inbox as the task's list as well as add fields.
  std::string task(const std::string& title, const json& extra = json::object()) {
    json body = {{"title", title}, {"listId", inbox}};
    body.update(extra);
    return create_task(alice, body)["id"];
  }
  std::string list(const std::string& name) { return create_list(alice, {{"name", name}})["id"]; }

  // Strings come out bare and other values as their JSON text, so a null shows up in a comparison
  // as the text null instead of throwing.
  static std::vector<std::string> field(const json& rows, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& row : rows)
      out.push_back(row[key].is_string() ? row[key].get<std::string>() : row[key].dump());
    return out;
  }

  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

using Strings = std::vector<std::string>;

TEST_F(TaskDetailsApi, ATaskIsInAtMostFiveListsAndItsHomeMovesOnWhenRemoved) {
  const auto t = task("Cross-posted");
  std::vector<std::string> lists;
  for (const char* name : {"A", "B", "C", "D", "E"}) lists.push_back(list(name));
  const std::string base = "/tasks/" + t + "/lists";

  auto r = alice.get(base);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json, json::parse(R"([{"listId":")" + inbox +
                                R"(","listName":"Inbox","statusId":null,"isPrimary":true}])"));
  // The Inbox counts towards the limit: with A to D the task is in five lists, and E would be the
  // sixth.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(alice.post(base, {{"listId", lists[i]}}).status, 200);
  // Adding a list it is in changes nothing.
  r = alice.post(base, {{"listId", lists[0]}});
  // The home list comes first, then the others in the order they were added.
  EXPECT_EQ(field(r.json, "listName"), (Strings{"Inbox", "A", "B", "C", "D"}));
  r = alice.post(base, {{"listId", lists[4]}});
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(r.error_code(), "TOO_MANY_LISTS");

  // A status of list B's board, in list B only.
  const std::string review =
      alice.post("/statuses", {{"name", "Review"}, {"listId", lists[1]}}).json["id"];
  r = alice.patch(base + "/" + lists[1], {{"statusId", review}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json[2]["statusId"], review);
  // The task's own status is that of its home list, and the Inbox membership still has none.
  EXPECT_TRUE(alice.get("/tasks/" + t).json["statusId"].is_null());

  // Out of the home list: the first other list (A) is home now.
  r = alice.del(base + "/" + inbox);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(field(r.json, "listName"), (Strings{"A", "B", "C", "D"}));
  EXPECT_EQ(r.json[0]["isPrimary"], true);
  EXPECT_EQ(alice.get("/tasks/" + t).json["listId"], lists[0]);
  // Out of B, then home again: B's status goes with it; A is home, C next.
  r = alice.del(base + "/" + lists[0]);
  EXPECT_EQ(field(r.json, "listName"), (Strings{"B", "C", "D"}));
  EXPECT_EQ(alice.get("/tasks/" + t).json["statusId"], review);
  // A repeated removal changes nothing.
  EXPECT_EQ(alice.del(base + "/" + lists[0]).json.size(), 3u);

  // Removing the last list leaves the task itself in place, with no home: listId is null and does
  // not keep the id of a list it has left.
  for (const auto& l : {lists[1], lists[2], lists[3]}) alice.del(base + "/" + l);
  EXPECT_EQ(alice.get(base).json, json::array());
  EXPECT_TRUE(alice.get("/tasks/" + t).json["listId"].is_null());
  // A task in no list gets its first list as home.
  r = alice.post(base, {{"listId", lists[4]}});
  EXPECT_EQ(r.json[0]["isPrimary"], true);

  // A folder is a list that cannot hold tasks, hence 400; an unknown id is 404. So is setting a
  // status in A, which exists but no longer has the task.
  const std::string folder = create_list(alice, {{"name", "F"}, {"isFolder", true}})["id"];
  EXPECT_EQ(alice.post(base, {{"listId", folder}}).status, 400);
  EXPECT_EQ(alice.post(base, {{"listId", "no-such-list"}}).status, 404);
  EXPECT_EQ(alice.patch(base + "/" + lists[0], {{"statusId", nullptr}}).status, 404);
}

// Builds the chain a → b → c, where the arrow means waits on, and follows blocked along it. A task
// is blocked only as long as the one it waits on is open.
TEST_F(TaskDetailsApi, DependenciesBlockTasksAndNeverFormALoop) {
  const auto a = task("Write the report");
  const auto b = task("Collect the numbers");
  const auto c = task("Ask finance");

  auto r = alice.post("/tasks/" + a + "/dependencies", {{"dependsOnId", b}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(field(r.json["dependencies"], "title"), (Strings{"Collect the numbers"}));
  EXPECT_EQ(r.json["blocked"], true);
  EXPECT_EQ(alice.post("/tasks/" + b + "/dependencies", {{"dependsOnId", c}}).status, 200);
  // The same record read from the other end: b lists a, the task that waits on it.
  EXPECT_EQ(field(alice.get("/tasks/" + b + "/dependencies").json["dependents"], "id"),
            (Strings{a}));

  // c → a would close a → b → c.
  r = alice.post("/tasks/" + c + "/dependencies", {{"dependsOnId", a}});
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(r.error_code(), "DEPENDENCY_CYCLE");
  // The message names a, the task that c asked to wait on, and not b, through which a already
  // waits on c.
  EXPECT_EQ(r.error_message(),
            "\"Write the report\" already waits on this task, so this task can't wait on it.");
  EXPECT_EQ(alice.post("/tasks/" + a + "/dependencies", {{"dependsOnId", a}}).status, 400);
  EXPECT_EQ(alice.post("/tasks/" + a + "/dependencies", {{"dependsOnId", "nope"}}).status, 404);
  // Repeated: the same record.
  EXPECT_EQ(
      alice.post("/tasks/" + a + "/dependencies", {{"dependsOnId", b}}).json["dependencies"].size(),
      1u);

  // Blocked shows on the task wherever tasks are read, until what it waits on is done.
  EXPECT_EQ(alice.get("/tasks/" + a).json["blocked"], true);
  EXPECT_EQ(alice.get("/tasks/" + c).json["blocked"], false);
  // The next-actions queue holds back a (waits on b) and b (waits on c).
  EXPECT_EQ(alice.get("/focus?tzOffset=0").json["blockedCount"], 2);
  // b can be completed although c is still open. That frees a and takes b itself out of the queue,
  // so the blocked count drops from 2 to 0.
  alice.post("/tasks/" + b + "/complete", json::object());
  EXPECT_EQ(alice.get("/tasks/" + a).json["blocked"], false);
  EXPECT_EQ(alice.get("/focus?tzOffset=0").json["blockedCount"], 0);
  EXPECT_EQ(alice.get("/tasks/" + a + "/dependencies").json["blocked"], false);

  r = alice.del("/tasks/" + a + "/dependencies/" + b);
  EXPECT_EQ(r.json["dependencies"], json::array());
  EXPECT_EQ(alice.del("/tasks/" + a + "/dependencies/" + b).status, 200);
}

// A wikilink with a bar names its target by the id after the bar; one without is looked up by
// title, ignoring case. One that matches no task gives no row.
TEST_F(TaskDetailsApi, LinksFollowTheDescriptionsWikilinksByIdOrTitle) {
  const auto milk = task("Buy milk");
  const auto plan = task("Plan the week");
  // Milk run is not the title of any task here, so the first link can only be resolved by its id.
  const auto source = task("Shopping", {{"description", "Get [[Milk run|" + milk +
                                                            "]] and see [[plan the WEEK]]"
                                                            " and [[Nothing by that name]]."}});
  auto r = alice.get("/tasks/" + source + "/links");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(field(r.json, "id"), (Strings{milk, plan}));
  EXPECT_EQ(r.json[0]["completed"], false);
  EXPECT_EQ(field(alice.get("/tasks/" + plan + "/backlinks").json, "title"), (Strings{"Shopping"}));

  // A renamed target still links by id; a link by title follows the title.
  alice.patch("/tasks/" + milk, {{"title", "Buy oat milk"}});
  alice.patch("/tasks/" + plan, {{"title", "Plan the month"}});
  // No task is called plan the week any more, so that link drops out although the description was
  // not edited.
  EXPECT_EQ(field(alice.get("/tasks/" + source + "/links").json, "id"), (Strings{milk}));
  EXPECT_EQ(alice.get("/tasks/" + plan + "/backlinks").json, json::array());
  alice.patch("/tasks/" + source, {{"description", "nothing now"}});
  EXPECT_EQ(alice.get("/tasks/" + milk + "/backlinks").json, json::array());

  r = alice.get("/tasks/resolve?q=milk");
  EXPECT_EQ(r.json, json::parse(R"([{"id":")" + milk + R"(","title":"Buy oat milk"}])"));
  EXPECT_EQ(alice.get("/tasks/resolve?q=milk&excludeId=" + milk).json, json::array());
  // A blank query offers recently changed tasks.
  EXPECT_EQ(field(alice.get("/tasks/resolve?q=%20").json, "id").front(), source);
  EXPECT_EQ(alice.get("/tasks/resolve?q=100%25").json, json::array());
}

TEST_F(TaskDetailsApi, NotesAreLinkedFoundAndUnlinked) {
  const auto t = task("Prepare the talk");
  const std::string outline = alice.post("/notes", {{"title", "Talk outline"}}).json["id"];
  const std::string other = alice.post("/notes", {{"title", "Groceries"}}).json["id"];
  const std::string base = "/tasks/" + t + "/notes";

  // This search offers notes to link: with q those that match, without it both notes, until one of
  // them is linked.
  EXPECT_EQ(field(alice.get(base + "/search?q=talk").json, "id"), (Strings{outline}));
  EXPECT_EQ(alice.get(base + "/search").json.size(), 2u);
  auto r = alice.post(base, {{"noteId", outline}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json, json::parse(R"([{"id":")" + outline + R"(","title":"Talk outline"}])"));
  EXPECT_EQ(alice.post(base, {{"noteId", outline}}).json.size(), 1u);
  // A linked note is not offered again.
  EXPECT_EQ(field(alice.get(base + "/search").json, "id"), (Strings{other}));
  EXPECT_EQ(alice.post(base, {{"noteId", "no-such-note"}}).status, 404);
  EXPECT_EQ(alice.del(base + "/" + outline).json, json::array());
  EXPECT_EQ(alice.del(base + "/" + outline).status, 200);
}

TEST_F(TaskDetailsApi, CommentsAreThreadsOneLevelDeep) {
  const auto t = task("Discuss");
  const std::string base = "/tasks/" + t + "/comments";
  auto r = alice.post(base, {{"body", "  First thought  "}});
  ASSERT_EQ(r.status, 200) << r.body;
  ASSERT_EQ(r.json.size(), 1u);
  const std::string first = r.json[0]["id"];
  // Blanks around the text are trimmed, and a body of nothing but blanks is refused further down.
  EXPECT_EQ(r.json[0]["body"], "First thought");
  EXPECT_EQ(r.json[0]["authorKind"], "user");
  EXPECT_EQ(r.json[0]["author"]["email"], "alice@example.com");
  EXPECT_TRUE(r.json[0]["parentId"].is_null());

  alice.post(base, {{"body", "Second"}});
  r = alice.post(base, {{"body", "A reply"}, {"parentId", first}});
  // The reply was written last but is row 1, between First thought and Second: rows are ordered by
  // thread, not by time alone.
  const std::string reply = r.json[1]["id"];
  // A reply to a reply joins the thread of its top-level comment.
  r = alice.post(base, {{"body", "Reply to the reply"}, {"parentId", reply}});
  EXPECT_EQ(field(r.json, "body"),
            (Strings{"First thought", "A reply", "Reply to the reply", "Second"}));
  EXPECT_EQ(r.json[2]["parentId"], first);

  EXPECT_EQ(alice.post(base, {{"body", "   "}}).status, 400);
  EXPECT_EQ(alice.post(base, {{"body", "x"}, {"parentId", "nope"}}).status, 404);
  r = alice.del(base + "/" + first);
  // Deleting a top-level comment takes its whole thread: both replies go and Second remains.
  EXPECT_EQ(field(r.json, "body"), (Strings{"Second"}));
  EXPECT_EQ(alice.del(base + "/" + first).json.size(), 1u);
}

// Eight writes to the task give seven entries: the repeated patch and the second complete add
// nothing, and the patch that reopens the task and clears its date adds two.
TEST_F(TaskDetailsApi, EveryTaskWriteIsInTheHistoryOnceWithWhoWhatAndTheValues) {
  const auto t = task("Draft");
  alice.patch("/tasks/" + t, {{"title", "Draft the plan"}, {"priority", 2}});
  alice.patch("/tasks/" + t, {{"title", "Draft the plan"}, {"priority", 2}});  // a replay
  alice.patch("/tasks/" + t, {{"dueAt", "2030-03-01T10:00:00.000Z"}});
  alice.post("/tasks/" + t + "/complete", json::object());
  alice.post("/tasks/" + t + "/complete", json::object());
  alice.patch("/tasks/" + t, {{"completed", false}, {"dueAt", nullptr}});
  alice.post("/tasks/" + t + "/lists", {{"listId", list("Work")}});

  const auto r = alice.get("/tasks/" + t + "/activity");
  ASSERT_EQ(r.status, 200) << r.body;
  Strings seen;
  for (const auto& e : r.json)
    seen.push_back(e["kind"].get<std::string>() + ":" + e["detail"].get<std::string>());
  // Newest first. The part after the colon is the detail: the names of the edited fields, or the
  // new due date, which is empty once the date is cleared.
  EXPECT_EQ(seen, (Strings{"edited:Lists", "rescheduled:", "reopened:", "completed:",
                           "rescheduled:2030-03-01T10:00:00.000Z", "edited:Title, Priority",
                           "created:"}));
  const auto& edited = r.json[5];
  EXPECT_EQ(edited["actor"]["email"], "alice@example.com");
  EXPECT_EQ(edited["source"], "app");
  EXPECT_EQ(edited["changes"][0],
            json({{"field", "title"}, {"from", "Draft"}, {"to", "Draft the plan"}}));
  // Values are kept as text, so the priority 2 is the string "2"; a field that had no value before
  // has null in from.
  EXPECT_EQ(edited["changes"][1], json({{"field", "priority"}, {"from", nullptr}, {"to", "2"}}));
}

TEST_F(TaskDetailsApi, SectionWritesPublishTasks) {
  const auto a = task("A");
  const auto b = task("B");
  const std::string note = alice.post("/notes", {{"title", "N"}}).json["id"];
  const auto work = list("Work");
  // The stream is opened after the setup writes and before the listed ones, and the test waits
  // until it is open, since an event published earlier could be missed.
  SseClient stream(server.origin(), *alice.session);
  ASSERT_TRUE(stream.wait_until_open());
  struct Write {
    std::string method, path;
    json body;
  };
  // Order matters: the patch needs the task to be in the list, and a removal needs the row that
  // the write before it left in place.
  const std::vector<Write> writes = {
      {"POST", "/tasks/" + a + "/lists", {{"listId", work}}},
      {"PATCH", "/tasks/" + a + "/lists/" + work, {{"statusId", nullptr}}},
      {"DELETE", "/tasks/" + a + "/lists/" + work, nullptr},
      {"POST", "/tasks/" + a + "/dependencies", {{"dependsOnId", b}}},
      {"DELETE", "/tasks/" + a + "/dependencies/" + b, nullptr},
      {"POST", "/tasks/" + a + "/notes", {{"noteId", note}}},
      {"DELETE", "/tasks/" + a + "/notes/" + note, nullptr},
      {"POST", "/tasks/" + a + "/comments", {{"body", "hi"}}},
  };
  int n = 0;
  for (const auto& w : writes) {
    // Each write goes out under its own client id, which comes back as the event's origin, so the
    // event of an earlier write cannot be taken for this one's.
    alice.client_id = "writer-" + std::to_string(n++);
    HttpResult r = w.method == "POST"    ? alice.post(w.path, w.body)
                   : w.method == "PATCH" ? alice.patch(w.path, w.body)
                                         : alice.del(w.path);
    ASSERT_EQ(r.status, 200) << w.method << " " << w.path << " -> " << r.body;
    if (w.method == "PATCH") continue;  // no status to change: nothing published
    const auto event = stream.wait_for_event([&](const json& e) {
      return e.value("origin", "") == alice.client_id && e["scope"] == "tasks";
    });
    EXPECT_TRUE(event.has_value()) << w.method << " " << w.path;
  }
}

// Surrounds the doomed task with rows in its sections, in both directions for wikilinks, and gives
// it a subtask with a dependency of its own, because deleting the task must clear up after the
// subtask too.
TEST_F(TaskDetailsApi, DeletingATaskLeavesNothingThatNamesIt) {
  const auto doomed = task("Doomed");
  const auto other = task("Other", {{"description", "waits on [[Doomed|" + doomed + "]]"}});
  alice.patch("/tasks/" + doomed, {{"description", "see [[Other|" + other + "]]"}});
  alice.post("/tasks/" + doomed + "/lists", {{"listId", list("Work")}});
  alice.post("/tasks/" + doomed + "/dependencies", {{"dependsOnId", other}});
  // This dependency has nothing to do with the deleted task and has to survive; it is the one row
  // counted for other at the end.
  alice.post("/tasks/" + other + "/dependencies",
             {{"dependsOnId", create_task(alice, {{"title", "x"}})["id"]}});
  const std::string note = alice.post("/notes", {{"title", "N"}}).json["id"];
  alice.post("/tasks/" + doomed + "/notes", {{"noteId", note}});
  alice.post("/tasks/" + doomed + "/comments", {{"body", "bye"}});
  const std::string sub =
      alice.post("/tasks/" + doomed + "/subtasks", {{"title", "Sub"}}).json["id"];
  alice.post("/tasks/" + sub + "/dependencies", {{"dependsOnId", other}});

  ASSERT_EQ(alice.del("/tasks/" + doomed).status, 200);
  const auto count = [&](const std::string& sql) { return server.query(sql).at(0).at(0); };
  for (const auto& id : {doomed, sub}) {
    const std::string is = " = '" + id + "'";
    EXPECT_EQ(count("SELECT COUNT(*) FROM task_list_memberships WHERE task_id" + is), "0");
    // Both columns are checked, since a row can name the task as the one waiting or as the one
    // waited on.
    EXPECT_EQ(count("SELECT COUNT(*) FROM task_dependencies WHERE task_id" + is +
                    " OR depends_on_id" + is),
              "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM task_links WHERE task_id" + is + " OR target_id" + is),
              "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM task_note_links WHERE task_id" + is), "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM task_comments WHERE task_id" + is), "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM task_activity WHERE task_id" + is), "0");
  }
  // The other task keeps its own rows; its link to the deleted task is unresolved now.
  EXPECT_EQ(count("SELECT COUNT(*) FROM task_links WHERE task_id = '" + other +
                  "' AND target_id IS NULL"),
            "1");
  EXPECT_EQ(count("SELECT COUNT(*) FROM task_dependencies WHERE task_id = '" + other + "'"), "1");
  EXPECT_EQ(alice.get("/tasks/" + other + "/links").json, json::array());
  EXPECT_EQ(alice.get("/tasks/" + other + "/dependencies").json["dependents"], json::array());
}

// Another account gets a 404, as for a task that does not exist, so the answer does not tell that
// the id is in use.
TEST_F(TaskDetailsApi, AnotherAccountsTaskIsNotFoundOnEverySection) {
  const auto mine = task("Mine");
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  for (const std::string section : {"links", "backlinks", "lists", "activity", "comments", "notes",
                                    "notes/search", "dependencies"}) {
    EXPECT_EQ(bob.get("/tasks/" + mine + "/" + section).status, 404) << section;
  }
  // Bob's own task is a valid starting point, so the 404s below come from the other end: Alice's
  // task and Alice's Inbox.
  const std::string bobs = create_task(bob, {{"title", "Bob's"}})["id"];
  EXPECT_EQ(bob.post("/tasks/" + bobs + "/dependencies", {{"dependsOnId", mine}}).status, 404);
  EXPECT_EQ(bob.post("/tasks/" + bobs + "/lists", {{"listId", inbox}}).status, 404);
  EXPECT_EQ(bob.get("/tasks/resolve?q=Mine").json, json::array());
}

}  // namespace
}  // namespace tuvo::test
