// Tasks: records, client-minted ids and offline replays, subtasks, moves, order, completion.
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Drives the task endpoints over HTTP against a test server and checks statuses, error codes and
// the JSON that comes back. GoogleTest builds a new fixture for each test, so every test starts
// with its own server, a newly registered account and the id of that account's Inbox, which nearly
// all created tasks go into. The tests mostly write through one endpoint and then read through
// another, such as /tasks/{id} or /tasks/tree, so that a correct answer to the write alone isn't
// enough. Two tests near the end run tables of requests, one for malformed input and one for ids
// owned by a second account.
class TasksApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes first because the Inbox is looked up as this account.
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  // Must stay above the client: members are initialised in declaration order, and the client's
  // initialiser reads server.origin(). Destruction runs the other way, so the server outlives the
  // client.
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

TEST_F(TasksApi, ATaskHasExactlyTheRecordsFieldsWithNullsPresent) {
  auto task = create_task(alice, {{"title", "Plain"}, {"listId", inbox}});
  const std::vector<std::string> keys = {
      "id",           "title",      "description",  "listId",          "parentTaskId",
      "statusId",     "priority",   "position",     "dueAt",           "startAt",
      "completedAt",  "hideUntil",  "remindAt",     "contextTags",     "effort",
      "isNextAction", "recurrence", "type",         "bestTime",        "assigneeId",
      "createdAt",    "updatedAt",  "subtaskCount", "attachmentCount", "blocked"};
  // The size check together with the loop below pins the exact key set of 25. An extra field fails
  // the count, and a renamed one fails the lookup.
  EXPECT_EQ(task.size(), keys.size()) << task.dump();
  for (const auto& key : keys) EXPECT_TRUE(task.contains(key)) << key;
  EXPECT_EQ(task["description"], "");
  EXPECT_EQ(task["contextTags"], json::array());
  // Indexing a non-const json object with an absent key inserts a null, so this loop would pass
  // for a missing field too. The contains() loop above is what proves the keys are really there,
  // and it has to run first.
  for (const char* key :
       {"parentTaskId", "statusId", "dueAt", "startAt", "completedAt", "hideUntil", "remindAt",
        "effort", "recurrence", "type", "bestTime", "assigneeId"}) {
    EXPECT_TRUE(task[key].is_null()) << key;
  }
  EXPECT_EQ(task["priority"], 0);
  EXPECT_EQ(task["isNextAction"], false);
  EXPECT_EQ(task["subtaskCount"], 0);
  EXPECT_EQ(task["attachmentCount"], 0);
  EXPECT_EQ(task["blocked"], false);
  // The wire form has a fixed width: 10 characters of date, the T, 12 of time with milliseconds
  // and the Z make 24.
  EXPECT_EQ(task["createdAt"].get<std::string>().size(), 24u);
  EXPECT_EQ(task["createdAt"].get<std::string>().back(), 'Z');
}

TEST_F(TasksApi, FieldsAreStoredAndInstantsAnswerInTheWireForm) {
  // The weekdays go in unsorted, as 5 then 1, so that the check further down can tell a sorted
  // answer from an echoed one.
  const json recurrence = {
      {"mode", "fixed"}, {"freq", "week"}, {"interval", 2}, {"weekdays", {5, 1}}};
  // Several values here are deliberately untidy: padding and a line break in the title, an offset
  // in one instant, no seconds in the other, and tags with a repeat and a blank.
  auto task = create_task(alice, {{"title", "  Pay\nrent  "},
                                  {"listId", inbox},
                                  {"description", "**soon**"},
                                  {"priority", 3},
                                  {"dueAt", "2030-05-01T09:00:00+02:00"},
                                  {"startAt", "2030-05-01T06:30Z"},
                                  {"contextTags", {"home", "@waiting", "Home", " "}},
                                  {"effort", 30},
                                  {"isNextAction", true},
                                  {"recurrence", recurrence},
                                  {"type", "Deep work"},
                                  {"bestTime", "morning"},
                                  {"assigneeId", alice.get("/auth/me").json["id"]}});
  // The outer spaces are trimmed and the inner line break becomes one space.
  EXPECT_EQ(task["title"], "Pay rent");
  // 09:00 at two hours east of UTC is 07:00 UTC. The offset itself isn't kept, so clients have to
  // compare instants and not the text they sent.
  EXPECT_EQ(task["dueAt"], "2030-05-01T07:00:00.000Z");
  EXPECT_EQ(task["startAt"], "2030-05-01T06:30:00.000Z");
  // "Home" counts as a repeat of "home" regardless of case, and the first spelling wins. The blank
  // tag is dropped and the remaining order is kept.
  EXPECT_EQ(task["contextTags"], json({"home", "@waiting"}));
  EXPECT_EQ(task["recurrence"],
            json({{"mode", "fixed"}, {"freq", "week"}, {"interval", 2}, {"weekdays", {1, 5}}}));
  EXPECT_EQ(task["type"], "Deep work");
  // Compares the whole record, updatedAt included, so a read must give exactly what the create
  // answered.
  EXPECT_EQ(alice.get("/tasks/" + task["id"].get<std::string>()).json, task);

  // A weekly rule without weekdays has no weekdays key at all; an after-completion rule drops them.
  auto plain = alice.patch(
      "/tasks/" + task["id"].get<std::string>(),
      {{"recurrence",
        {{"mode", "afterCompletion"}, {"freq", "week"}, {"interval", 1}, {"weekdays", {1}}}}});
  EXPECT_EQ(plain.json["recurrence"],
            json({{"mode", "afterCompletion"}, {"freq", "week"}, {"interval", 1}}));
}

TEST_F(TasksApi, AClientMintedIdIsKeptAndARepeatedCreateIsTheSameTask) {
  const std::string id = "0b7e4a5c-3d0e-4c61-9f5e-1d2a3b4c5d6e";
  // Only the request that really creates the task answers 201. The identical one below gets 200
  // with the same record, which lets a client that lost the first answer send it again.
  auto first = alice.post("/tasks", {{"id", id}, {"title", "Replay me"}, {"listId", inbox}});
  ASSERT_EQ(first.status, 201) << first.body;
  EXPECT_EQ(first.json["id"], id);
  auto again = alice.post("/tasks", {{"id", id}, {"title", "Replay me"}, {"listId", inbox}});
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.json, first.json);
  // One entry in the tree shows that the replay didn't add a second task behind the matching
  // answer.
  EXPECT_EQ(alice.get("/tasks/tree?listId=" + inbox).json.size(), 1u);

  // A client's id needn't be a UUID; this shorter form is accepted as well. The table of bad input
  // below shows that an id with a space is refused.
  const std::string sub = "id-lx2k9c-4fz0q1";
  auto child = alice.post("/tasks/" + id + "/subtasks", {{"id", sub}, {"title", "Step"}});
  ASSERT_EQ(child.status, 201) << child.body;
  EXPECT_EQ(child.json["parentTaskId"], id);
  EXPECT_EQ(child.json["listId"], inbox);
  // The replay rule holds for the subtask route too, and the count of 1 below confirms that the
  // repeat wasn't counted as another child.
  EXPECT_EQ(alice.post("/tasks/" + id + "/subtasks", {{"id", sub}, {"title", "Step"}}).json,
            child.json);
  EXPECT_EQ(alice.get("/tasks/" + id).json["subtaskCount"], 1);

  // Without an id in the body the server has to supply one, and it mustn't collide with the
  // client's.
  auto generated = create_task(alice, {{"title", "No id"}, {"listId", inbox}});
  EXPECT_FALSE(generated["id"].get<std::string>().empty());
  EXPECT_NE(generated["id"], id);
}

TEST_F(TasksApi, OfflineReplaysAfterADeleteAreHarmless) {
  const std::string id = "replayed-task";
  // The id is fixed by the client so that the same create can be sent again after the delete.
  create_task(alice, {{"id", id}, {"title", "Gone soon"}, {"listId", inbox}});
  EXPECT_EQ(alice.del("/tasks/" + id).status, 200);
  // A queued delete may be sent twice, so the second has to look like success. Updates, reads and
  // completions of the same id get 404 instead.
  auto twice = alice.del("/tasks/" + id);
  EXPECT_EQ(twice.status, 200) << "a repeated delete answers ok";
  EXPECT_EQ(twice.json, json({{"ok", true}}));

  auto update = alice.patch("/tasks/" + id, {{"title", "Back from the dead"}});
  EXPECT_EQ(update.status, 404);
  EXPECT_EQ(update.error_code(), "NOT_FOUND");
  EXPECT_EQ(alice.get("/tasks/" + id).status, 404);
  EXPECT_EQ(alice.post("/tasks/" + id + "/complete").status, 404);

  // The body equals the first create, yet the answer is neither 201 nor 200. The server therefore
  // has to remember deleted ids: if it forgot them, this late replay would look like a new task
  // and undo the delete.
  auto recreate = alice.post("/tasks", {{"id", id}, {"title", "Gone soon"}, {"listId", inbox}});
  EXPECT_EQ(recreate.status, 409) << "a deleted task is not brought back by a late replay";
  EXPECT_EQ(recreate.error_code(), "TASK_DELETED");
  EXPECT_EQ(alice.get("/tasks/tree?listId=" + inbox).json, json::array());
}

TEST_F(TasksApi, DeletingATaskDeletesItsSubtasks) {
  auto parent = create_task(alice, {{"title", "Parent"}, {"listId", inbox}});
  const std::string pid = parent["id"];
  auto child = alice.post("/tasks/" + pid + "/subtasks", {{"title", "Child"}}).json;
  // A third level is needed here, since a delete that reached only direct children would still
  // pass with two.
  auto grandchild =
      alice.post("/tasks/" + child["id"].get<std::string>() + "/subtasks", {{"title", "Grand"}})
          .json;
  ASSERT_EQ(alice.del("/tasks/" + pid).status, 200);
  EXPECT_EQ(alice.get("/tasks/" + child["id"].get<std::string>()).status, 404);
  EXPECT_EQ(alice.get("/tasks/" + grandchild["id"].get<std::string>()).status, 404);
  // The grandchild was removed through its ancestor and not by its own request, but its id still
  // has to count as deleted and answer 200, not 404.
  EXPECT_EQ(alice.del("/tasks/" + grandchild["id"].get<std::string>()).status, 200)
      << "the subtasks' deletes replay harmlessly too";
}

TEST_F(TasksApi, CompletingSetsAndReopeningClearsCompletedAt) {
  auto task = create_task(alice, {{"title", "Do it"}, {"listId", inbox}});
  const std::string path = "/tasks/" + task["id"].get<std::string>();
  // A post without a body means completed: true.
  auto done = alice.post(path + "/complete");
  ASSERT_EQ(done.status, 200) << done.body;
  ASSERT_TRUE(done.json["completedAt"].is_string());
  // The timestamp has to be the first one, unchanged, so that a replayed completion can't move the
  // moment the task was finished.
  EXPECT_EQ(alice.post(path + "/complete", {{"completed", true}}).json["completedAt"],
            done.json["completedAt"])
      << "completing again keeps the first completion";
  EXPECT_TRUE(alice.post(path + "/complete", {{"completed", false}}).json["completedAt"].is_null());
  // PATCH with a completed flag is a second way to the same change and must set and clear
  // completedAt just as the /complete route does.
  EXPECT_TRUE(alice.patch(path, {{"completed", true}}).json["completedAt"].is_string());
  EXPECT_TRUE(alice.patch(path, {{"completed", false}}).json["completedAt"].is_null());
}

TEST_F(TasksApi, CompletingInAListThatFilesCompletedTasksMovesThemToItsCompletedColumn) {
  // The setting belongs to the list and has to be on before the task is completed, because the
  // move happens as part of completing.
  alice.patch("/lists/" + inbox, {{"moveCompletedToStatus", true}});
  const auto statuses = alice.get("/statuses").json;
  std::string todo, done;
  for (const auto& s : statuses) {
    // The starting column is found by its name, but the target by its isCompleted flag, so
    // renaming the completed column wouldn't matter here.
    if (s["name"] == "To Do") todo = s["id"];
    if (s["isCompleted"] == true) done = s["id"];
  }
  // Stops early if either column is missing. Otherwise the later checks would compare against an
  // empty id and fail with a confusing message.
  ASSERT_FALSE(todo.empty());
  ASSERT_FALSE(done.empty());
  // The task starts in a known column, so that reopening has a definite place to return to.
  auto task = create_task(alice, {{"title", "File me"}, {"listId", inbox}, {"statusId", todo}});
  const std::string path = "/tasks/" + task["id"].get<std::string>();
  EXPECT_EQ(alice.post(path + "/complete").json["statusId"], done);
  EXPECT_EQ(alice.post(path + "/complete", {{"completed", false}}).json["statusId"], todo)
      << "reopening puts it back where it was";
}

TEST_F(TasksApi, NewTasksGoLastAndReorderSetsEachPositionToItsIndex) {
  auto a = create_task(alice, {{"title", "A"}, {"listId", inbox}});
  // The position of -5 is there to be ignored. If it were honoured, B would sort before A, and the
  // two comparisons below would fail.
  auto b = create_task(alice, {{"title", "B"}, {"listId", inbox}, {"position", -5}});
  auto c = create_task(alice, {{"title", "C"}, {"listId", inbox}});
  EXPECT_LT(a["position"].get<double>(), b["position"].get<double>());
  EXPECT_LT(b["position"].get<double>(), c["position"].get<double>());
  EXPECT_EQ(ids_of(alice.get("/tasks/tree?listId=" + inbox).json),
            (std::vector<std::string>{a["id"], b["id"], c["id"]}));

  // The order C, A, B differs from the order of creation for each of the three tasks, so leaving
  // any of them in place would show.
  auto r = alice.post("/tasks/reorder", {{"ids", {c["id"], a["id"], b["id"]}}});
  ASSERT_EQ(r.status, 200) << r.body;
  const auto tree = alice.get("/tasks/tree?listId=" + inbox).json;
  EXPECT_EQ(ids_of(tree), (std::vector<std::string>{c["id"], a["id"], b["id"]}));
  // Reordering rewrites positions as plain indexes, here C = 0, A = 1 and B = 2, whatever values
  // they had before.
  for (std::size_t i = 0; i < tree.size(); ++i) EXPECT_EQ(tree[i]["position"], i);
}

TEST_F(TasksApi, ReparentMovesATaskWithItsSubtasks) {
  auto work = create_list(alice, {{"name", "Work"}});
  const std::string work_id = work["id"];
  auto parent = create_task(alice, {{"title", "Parent"}, {"listId", inbox}});
  auto moving = create_task(alice, {{"title", "Moving"}, {"listId", inbox}});
  const std::string mid = moving["id"];
  // The subtask is never named in a later move. It is the witness that descendants follow the
  // task.
  auto step = alice.post("/tasks/" + mid + "/subtasks", {{"title", "Step"}}).json;

  // Under another task: it and its subtask go where the parent lives.
  auto under = alice.post("/tasks/" + mid + "/reparent", {{"parentTaskId", parent["id"]}});
  ASSERT_EQ(under.status, 200) << under.body;
  EXPECT_EQ(under.json["parentTaskId"], parent["id"]);
  // To another list, top-level, first among its new siblings.
  create_task(alice, {{"title", "Already there"}, {"listId", work_id}});
  // An explicit null parent asks for the top level; the list and the position are given in the
  // same request, so all three changes happen together.
  auto moved = alice.post("/tasks/" + mid + "/reparent",
                          {{"parentTaskId", nullptr}, {"listId", work_id}, {"position", 0}});
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_TRUE(moved.json["parentTaskId"].is_null());
  EXPECT_EQ(moved.json["listId"], work_id);
  // Only the parent was moved by id. A subtask left with the old listId would belong to one list
  // and hang under a task in another.
  EXPECT_EQ(alice.get("/tasks/" + step["id"].get<std::string>()).json["listId"], work_id);
  const auto tree = alice.get("/tasks/tree?listId=" + work_id).json;
  ASSERT_EQ(tree.size(), 2u);
  // Index 0 is taken by the moved task although "Already there" was in the list before it, so
  // position 0 inserts ahead of the existing siblings.
  EXPECT_EQ(tree[0]["id"], mid);
  EXPECT_EQ(tree[0]["children"][0]["id"], step["id"]);

  // The step is a child of the task being moved. Accepting this would make each the other's
  // ancestor and cut both off from the top of the tree.
  auto loop = alice.post("/tasks/" + mid + "/reparent", {{"parentTaskId", step["id"]}});
  EXPECT_EQ(loop.status, 400) << "a task can't go under its own subtask";
  EXPECT_EQ(loop.error_code(), "INVALID_PARENT");
}

TEST_F(TasksApi, SubtreeAndTreeNestChildrenInPositionOrder) {
  auto root = create_task(alice, {{"title", "Root"}, {"listId", inbox}});
  const std::string rid = root["id"];
  auto first = alice.post("/tasks/" + rid + "/subtasks", {{"title", "First"}}).json;
  auto second = alice.post("/tasks/" + rid + "/subtasks", {{"title", "Second"}}).json;
  // Gives "First" a child of its own, so that the nesting below goes two levels down and there are
  // three descendants in total.
  alice.post("/tasks/" + first["id"].get<std::string>() + "/subtasks", {{"title", "Deep"}});
  // Reordering works among the subtasks of one parent as well as at the top level; after it
  // "Second" is at index 0 and "First" at 1.
  alice.post("/tasks/reorder", {{"ids", {second["id"], first["id"]}}});
  const auto subtree = alice.get("/tasks/" + rid + "/subtree").json;
  EXPECT_EQ(subtree["id"], rid);
  ASSERT_EQ(subtree["children"].size(), 2u);
  EXPECT_EQ(subtree["children"][0]["title"], "Second");
  // A leaf carries an empty array and not a missing key, so a client can walk the tree without a
  // special case.
  EXPECT_EQ(subtree["children"][0]["children"], json::array());
  EXPECT_EQ(subtree["children"][1]["children"][0]["title"], "Deep");
  // Counts direct children only: "Deep" is a third descendant but belongs to the count of "First".
  EXPECT_EQ(subtree["subtaskCount"], 2);
  const auto tree = alice.get("/tasks/tree?listId=" + inbox).json;
  // Subtasks appear under their parent and aren't listed a second time at the top.
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0]["children"].size(), 2u);
}

TEST_F(TasksApi, NextActionFlag) {
  auto task = create_task(alice, {{"title", "Flag me"}, {"listId", inbox}});
  auto r = alice.post("/tasks/" + task["id"].get<std::string>() + "/next-action",
                      {{"isNextAction", true}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.json["isNextAction"], true);
}

TEST_F(TasksApi, FoldersHoldNoTasks) {
  // A folder is created through the same route as a list and differs by its flag, so its id is
  // well-formed and belongs to this account. The refusal is thus a 400 with its own code and not a
  // 404.
  auto folder = create_list(alice, {{"name", "Areas"}, {"isFolder", true}});
  auto r = alice.post("/tasks", {{"title", "Nope"}, {"listId", folder["id"]}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.error_code(), "FOLDER_HOLDS_NO_TASKS");
}

// One row of the table below: a request and the refusal it must get. A null body marks a request
// that carries none, as in the GET rows.
struct BadInput {
  const char* method;
  const char* path;  // "{task}" and "{list}" are replaced
  json body;
  long status;
  const char* code;
};

TEST_F(TasksApi, BadInputIsRefusedWithAClearEnvelope) {
  const std::string task = create_task(alice, {{"title", "T"}, {"listId", inbox}})["id"];
  // Rows that post a task mostly carry a valid title, so the other field is what gets refused. The
  // pattern is 400 for a value of the wrong type, form or range and 404 for a list, status or task
  // id that names nothing. An unknown assignee is the exception, with 400. Some values sit just
  // outside a limit, such as priority 4, interval 0 and weekday 7.
  const std::vector<BadInput> table = {
      {"POST", "/tasks", json::object(), 400, "MISSING_FIELD"},
      {"POST", "/tasks", {{"title", ""}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", 5}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"id", "has space"}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"id", 12}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"priority", 4}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"priority", "high"}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"dueAt", "tomorrow"}}, 400, "INVALID_FIELD"},
      {"POST",
       "/tasks",
       {{"title", "x"}, {"dueAt", "2024-02-30T10:00:00.000Z"}},
       400,
       "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"contextTags", "home"}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"effort", -1}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"isNextAction", "yes"}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"bestTime", "noon"}}, 400, "INVALID_FIELD"},
      {"POST",
       "/tasks",
       {{"title", "x"}, {"recurrence", {{"mode", "fixed"}, {"freq", "week"}}}},
       400,
       "INVALID_FIELD"},
      {"POST",
       "/tasks",
       {{"title", "x"},
        {"recurrence", {{"mode", "fixed"}, {"freq", "fortnight"}, {"interval", 1}}}},
       400,
       "INVALID_FIELD"},
      {"POST",
       "/tasks",
       {{"title", "x"}, {"recurrence", {{"mode", "fixed"}, {"freq", "day"}, {"interval", 0}}}},
       400,
       "INVALID_FIELD"},
      {"POST",
       "/tasks",
       {{"title", "x"},
        {"recurrence", {{"mode", "fixed"}, {"freq", "week"}, {"interval", 1}, {"weekdays", {7}}}}},
       400,
       "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"assigneeId", "someone-else"}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks", {{"title", "x"}, {"listId", "no-such-list"}}, 404, "NOT_FOUND"},
      {"POST", "/tasks", {{"title", "x"}, {"statusId", "no-such-status"}}, 404, "NOT_FOUND"},
      {"POST", "/tasks", {{"title", "x"}, {"parentTaskId", "no-such-task"}}, 404, "NOT_FOUND"},
      {"PATCH", "/tasks/{task}", {{"title", "   "}}, 400, "INVALID_FIELD"},
      {"PATCH", "/tasks/{task}", {{"completed", "yes"}}, 400, "INVALID_FIELD"},
      {"PATCH", "/tasks/{task}", {{"position", "first"}}, 400, "INVALID_FIELD"},
      {"PATCH", "/tasks/no-such-task", {{"title", "x"}}, 404, "NOT_FOUND"},
      {"POST", "/tasks/{task}/complete", {{"completed", "no"}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks/{task}/next-action", json::object(), 400, "MISSING_FIELD"},
      {"POST", "/tasks/{task}/reparent", {{"position", 1.5}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks/{task}/reparent", {{"parentTaskId", "{task}"}}, 400, "INVALID_PARENT"},
      {"POST", "/tasks/reorder", json::object(), 400, "MISSING_FIELD"},
      {"POST", "/tasks/reorder", {{"ids", "a,b"}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks/reorder", {{"ids", {"{task}", "{task}"}}}, 400, "INVALID_FIELD"},
      {"POST", "/tasks/reorder", {{"ids", {"{task}", "no-such-task"}}}, 404, "NOT_FOUND"},
      {"GET", "/tasks?tzOffset=abc", nullptr, 400, "INVALID_QUERY"},
      {"GET", "/tasks?tzOffset=5000", nullptr, 400, "INVALID_QUERY"},
      {"GET", "/tasks?tzOffset=0&filter=someday", nullptr, 400, "UNKNOWN_FILTER"},
      {"GET", "/tasks?tzOffset=0&includeCompleted=maybe", nullptr, 400, "INVALID_QUERY"},
      {"GET", "/tasks/tree?scope=everything", nullptr, 400, "INVALID_QUERY"},
      {"GET", "/tasks/tree?listId=no-such-list", nullptr, 404, "NOT_FOUND"},
  };
  // Puts the real ids into a row, since they aren't known when the table is written. The text is
  // taken by value and edited in place.
  const auto fill = [&](std::string text) {
    for (const std::string token : {"{task}", "{list}"}) {
      const std::string value = token == "{task}" ? task : inbox;
      // Each pass searches from the start again. That ends because the inserted ids don't contain
      // a token themselves; a row that names {task} twice gets the same id in both places, which
      // gives the repeated id the reorder row needs.
      for (auto at = text.find(token); at != std::string::npos; at = text.find(token)) {
        text.replace(at, token.size(), value);
      }
    }
    return text;
  };
  for (const auto& row : table) {
    const std::string path = fill(row.path);
    // The body is turned into text, filled and parsed again, so tokens are replaced at any depth,
    // inside arrays too. This relies on the ids needing no JSON escaping. A null body skips the
    // round trip.
    const json body = row.body.is_null() ? json() : json::parse(fill(row.body.dump()));
    HttpResult r;
    // Copied into a string so that the comparisons below look at the characters; == on two C
    // strings would compare addresses.
    const std::string method = row.method;
    if (method == "GET") r = alice.get(path);
    if (method == "POST") r = alice.post(path, body);
    if (method == "PATCH") r = alice.patch(path, body);
    // The failure text carries the method, path, body and answer, because the row number alone
    // wouldn't tell which case broke.
    EXPECT_EQ(r.status, row.status)
        << method << " " << path << " " << body.dump() << " -> " << r.body;
    EXPECT_EQ(r.error_code(), row.code) << method << " " << path << " " << body.dump();
    EXPECT_FALSE(r.error_message().empty()) << method << " " << path;
  }
  // Several rows aim at this one task, so its untouched title shows that those refused changes
  // left it as it was.
  EXPECT_EQ(alice.get("/tasks/" + task).json["title"], "T") << "nothing was half-applied";
}

TEST_F(TasksApi, AnotherAccountsTaskIdsAnswer404Everywhere) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const std::string bob_list = list_id_named(bob, "Inbox");
  const std::string bob_task = create_task(bob, {{"title", "Bob's"}, {"listId", bob_list}})["id"];
  // A task of Alice's own is needed for the mixed calls, where one id is hers and the other is
  // Bob's.
  const std::string mine = create_task(alice, {{"title", "Mine"}, {"listId", inbox}})["id"];
  struct Call {
    std::string method, path;
    json body;
  };
  // Bob's ids are tried in each place a request can carry one: the path, the body and the query.
  // The answer has to be the 404 that an unknown id gets, and one foreign id is enough to refuse a
  // call, as in the reorder that lists her own task first.
  const std::vector<Call> calls = {
      {"GET", "/tasks/" + bob_task, nullptr},
      {"GET", "/tasks/" + bob_task + "/subtree", nullptr},
      {"PATCH", "/tasks/" + bob_task, {{"title", "Mine now"}}},
      {"DELETE", "/tasks/" + bob_task, nullptr},
      {"POST", "/tasks/" + bob_task + "/subtasks", {{"title", "Sneaky"}}},
      {"POST", "/tasks/" + bob_task + "/reparent", {{"parentTaskId", nullptr}}},
      {"POST", "/tasks/" + bob_task + "/next-action", {{"isNextAction", true}}},
      {"POST", "/tasks/" + bob_task + "/complete", {{"completed", true}}},
      {"POST", "/tasks/reorder", {{"ids", {mine, bob_task}}}},
      {"POST", "/tasks/" + mine + "/reparent", {{"parentTaskId", bob_task}}},
      {"POST", "/tasks/" + mine + "/reparent", {{"listId", bob_list}}},
      {"PATCH", "/tasks/" + mine, {{"listId", bob_list}}},
      {"POST", "/tasks", {{"title", "x"}, {"listId", bob_list}}},
      {"POST", "/tasks", {{"title", "x"}, {"parentTaskId", bob_task}}},
      {"GET", "/tasks?tzOffset=0&listId=" + bob_list, nullptr},
      {"GET", "/tasks/tree?listId=" + bob_list, nullptr},
      {"GET", "/tasks/tree?listId=" + bob_list + "&scope=nested", nullptr},
  };
  for (const auto& c : calls) {
    HttpResult r;
    if (c.method == "GET") r = alice.get(c.path);
    if (c.method == "POST") r = alice.post(c.path, c.body);
    if (c.method == "PATCH") r = alice.patch(c.path, c.body);
    if (c.method == "DELETE") r = alice.del(c.path);
    EXPECT_EQ(r.status, 404) << c.method << " " << c.path << " " << c.body.dump() << " -> "
                             << r.body;
  }
  // Read as Bob, because a 404 to Alice wouldn't by itself prove that nothing was written. The
  // title, completion and subtask count match the rename, complete and subtask calls above.
  const auto still = bob.get("/tasks/" + bob_task);
  EXPECT_EQ(still.json["title"], "Bob's");
  EXPECT_TRUE(still.json["completedAt"].is_null());
  EXPECT_EQ(still.json["subtaskCount"], 0);
  // Ids are unique across accounts, so the replay rule that answers 200 for a known id applies
  // only to its owner. Anyone else gets a conflict and no record.
  auto taken = alice.post("/tasks", {{"id", bob_task}, {"title", "Same id"}});
  EXPECT_EQ(taken.status, 409) << "a create can't take over another account's id";
}

}  // namespace
}  // namespace tuvo::test
