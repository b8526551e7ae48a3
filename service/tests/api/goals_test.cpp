// Goals and key results through the API: the record, progress from the live data of the three
// kinds of key result, what deleting a linked task or list leaves behind, input checks, archive,
// the goal a list rolls up to, the daily progress history, and an account's goals going with it.
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Runs requests as one registered account, Alice, on a server of the test's own, and hands the
// parsed records to the tests. Helpers that return a value use EXPECT, because GoogleTest's ASSERT
// macros work only in functions returning void. After a failed request they therefore still return
// whatever JSON came back.
class GoalsApi : public ::testing::Test {
 protected:
  void SetUp() override { alice.register_user("alice@example.com"); }

  json create_goal(const json& body) {
    auto r = alice.post("/goals", body);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json;
  }
  // Returns the whole goal record as it stands after the addition, not the key result alone, so
  // callers look under "keyResults".
  json add_kr(const std::string& goal, const json& body) {
    auto r = alice.post("/goals/" + goal + "/key-results", body);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json;
  }
  // Reads the goal again from the server. Records kept from earlier calls are snapshots and do not
  // show tasks completed or links deleted since.
  json goal(const std::string& id) {
    auto r = alice.get("/goals/" + id);
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json;
  }
  // Looks a key result up by title, so the tests do not depend on the order in which the goal
  // lists them. The first match wins, and without one the test is marked failed and null comes
  // back.
  static json kr_titled(const json& goal, const std::string& title) {
    for (const auto& kr : goal["keyResults"]) {
      if (kr["title"] == title) return kr;
    }
    ADD_FAILURE() << "no key result " << title;
    return nullptr;
  }
  // With no list given, "listId" is left out of the body altogether instead of being sent as an
  // empty string. Returns just the new task's id, which is what links need.
  std::string task(const std::string& title, const std::string& list = "") {
    json body = {{"title", title}};
    if (!list.empty()) body["listId"] = list;
    return create_task(alice, body)["id"].get<std::string>();
  }
  // A failed ASSERT here leaves this helper but not the calling test, which runs on with the task
  // still open.
  void complete(const std::string& id) {
    ASSERT_EQ(alice.post("/tasks/" + id + "/complete").status, 200);
  }

  // Must stay above `alice`, whose initialiser asks the server for its origin.
  TestServer server;
  HttpClient alice{server.origin()};
};

TEST_F(GoalsApi, AGoalHasTheRecordsFields) {
  const auto g = create_goal({{"name", "  Grow adoption  "}, {"description", "Why it matters"}});
  // contains() is also true for a key whose value is null, so this asks that the record carries
  // its full set of fields even when one has no value.
  for (const char* key : {"id", "name", "description", "icon", "color", "mode", "targetDate",
                          "createdAt", "isArchived", "progress", "keyResults", "stats",
                          "recommendations", "access", "shared", "sharedBy"}) {
    EXPECT_TRUE(g.contains(key)) << key;
  }
  EXPECT_EQ(g["name"], "Grow adoption");
  EXPECT_EQ(g["mode"], "okr");
  EXPECT_TRUE(g["targetDate"].is_null());
  EXPECT_EQ(g["isArchived"], false);
  EXPECT_EQ(g["progress"], 0);
  // Comparing the whole object means that a statistic added later fails here until it is listed.
  // Days left is null because the goal has no target date.
  EXPECT_EQ(g["stats"], json({{"daysLeft", nullptr}, {"krCount", 0}, {"linkedOverdue", 0}}));
  EXPECT_EQ(g["access"], "owner");
  EXPECT_EQ(g["shared"], false);
  EXPECT_TRUE(g["sharedBy"].is_null());
  EXPECT_EQ(g["recommendations"][0], "Add a first key result to start measuring progress.");

  // Kind, start and target are left out on purpose of the body, so the checks below pin the
  // defaults: a metric that runs from 0 to 100.
  const auto kr = add_kr(g["id"], {{"title", "Weekly users"}, {"unit", "users"}});
  const auto& k = kr["keyResults"][0];
  for (const char* key : {"id", "title", "kind", "startValue", "targetValue", "currentValue",
                          "unit", "linkedTaskIds", "linkedTasks", "linkedListId", "linkedListName",
                          "listCompleted", "listTotal", "progress", "createdAt"}) {
    EXPECT_TRUE(k.contains(key)) << key;
  }
  EXPECT_EQ(k["kind"], "metric");
  EXPECT_EQ(k["startValue"], 0);
  EXPECT_EQ(k["targetValue"], 100);
  EXPECT_EQ(kr["stats"]["krCount"], 1);
  // The list of goals carries the same record.
  auto all = alice.get("/goals");
  ASSERT_EQ(all.status, 200);
  ASSERT_EQ(all.json.size(), 1u);
  EXPECT_EQ(all.json[0], goal(g["id"]));
}

TEST_F(GoalsApi, TheTargetDayEndsInTheCallersZone) {
  struct Case {
    // JSON rather than a string, so that a case can send null as well as text.
    json sent;
    // Empty means that no time zone header is sent; the day then ends at 23:59:59.999 UTC.
    std::string zone;
    json stored;
  };
  // A bare date means the last millisecond of that day where the caller is. Berlin is two hours
  // ahead of UTC on 1 May, so its day ends at 21:59:59.999Z; New York is five hours behind in
  // January, so 15 January ends at 04:59:59.999Z on the 16th. A value with a time and offset is
  // kept as that instant: 12:00+02:00 becomes 10:00Z. Empty text and null both mean no date.
  const std::vector<Case> cases = {
      {"2030-05-01", "", "2030-05-01T23:59:59.999Z"},
      {"2030-05-01", "Europe/Berlin", "2030-05-01T21:59:59.999Z"},
      {"2030-01-15", "America/New_York", "2030-01-16T04:59:59.999Z"},
      {"2030-05-01T12:00:00+02:00", "", "2030-05-01T10:00:00.000Z"},
      {"", "", nullptr},
      {nullptr, "", nullptr},
  };
  for (const auto& c : cases) {
    // The zone travels in a header, so this goes through request(), which is given the headers and
    // the full path with its /api prefix.
    std::vector<std::string> headers = {"Content-Type: application/json", "x-client-id: api-tests"};
    if (!c.zone.empty()) headers.push_back("x-time-zone: " + c.zone);
    auto r = alice.request("POST", "/api/goals",
                           json({{"name", "Dated"}, {"targetDate", c.sent}}).dump(), headers);
    ASSERT_EQ(r.status, 201) << c.sent << " " << r.body;
    EXPECT_EQ(r.json["targetDate"], c.stored) << c.sent << " in " << c.zone;
  }
  // Editing can clear the date with the empty string.
  const auto g = create_goal({{"name", "Clear me"}, {"targetDate", "2031-02-03"}});
  auto r = alice.patch("/goals/" + g["id"].get<std::string>(), {{"targetDate", ""}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(r.json["targetDate"].is_null());
}

TEST_F(GoalsApi, DaysLeftCountLocalDays) {
  using namespace std::chrono;
  avoid_midnight({0});
  // Midnight UTC of the current day. It is taken once, while the server works out the days left
  // later on, so a change of day in between would shift the counts by one.
  const auto today = floor<days>(system_clock::now());
  const auto day = [&](int offset) {
    // The first ten characters of the timestamp text are the bare date, in the form 2030-05-01.
    return wire(time_point_cast<milliseconds>(today + days{offset})).substr(0, 10);
  };
  // A goal due today has 0 days left although its day has not ended, and one that is three days
  // past gives -3 instead of stopping at 0.
  for (const auto& [offset, expected] :
       std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {30, 30}, {-3, -3}}) {
    const auto g = create_goal({{"name", "D"}, {"targetDate", day(offset)}});
    EXPECT_EQ(g["stats"]["daysLeft"], expected) << day(offset);
  }
}

TEST_F(GoalsApi, ProgressFollowsNumbersTasksAndLists) {
  const auto list = create_list(alice, {{"name", "Launch"}})["id"].get<std::string>();
  const auto a = task("Write the brief", list);
  const auto b = task("Pick a date", list);
  const auto c = task("Book the venue", list);
  // The subtask names its parent but no list. It is still expected in the totals of the list its
  // parent is in: three tasks and this one make 4.
  const auto sub = create_task(alice, {{"title", "Call the venue"}, {"parentTaskId", c}});
  const auto loose1 = task("Draft post");
  const auto loose2 = task("Review post");
  const auto g = create_goal({{"name", "Ship it"}})["id"].get<std::string>();
  // Progress is the share of the way from start to target: (150 - 100) / (300 - 100) is 25
  // percent. The start matters, as 150 / 300 would give 50.
  add_kr(g, {{"title", "Signups"},
             {"kind", "metric"},
             {"startValue", 100},
             {"targetValue", 300},
             {"currentValue", 150},
             {"unit", "users"},
             {"linkedTaskIds", json::array()},
             {"linkedListId", nullptr}});
  // Progress of this kind is the share of linked tasks that are done, so each of the two is worth
  // 50.
  add_kr(g, {{"title", "Posts"},
             {"kind", "task"},
             {"linkedTaskIds", {loose1, loose2}},
             {"linkedListId", nullptr}});
  auto r = add_kr(g, {{"title", "Launch list"},
                      {"kind", "list"},
                      {"linkedTaskIds", json::array()},
                      {"linkedListId", list}});
  EXPECT_EQ(kr_titled(r, "Signups")["progress"], 25);
  EXPECT_EQ(kr_titled(r, "Posts")["progress"], 0);
  // The linked tasks come back in the order they were linked; the later check on index 0 relies on
  // it to find the first post.
  EXPECT_EQ(kr_titled(r, "Posts")["linkedTasks"],
            json::array({{{"id", loose1}, {"title", "Draft post"}, {"done", false}},
                         {{"id", loose2}, {"title", "Review post"}, {"done", false}}}));
  EXPECT_EQ(kr_titled(r, "Launch list")["linkedListName"], "Launch");
  EXPECT_EQ(kr_titled(r, "Launch list")["listTotal"], 4);  // the subtask counts
  EXPECT_EQ(r["progress"], 8);                             // (25 + 0 + 0) / 3, rounded

  // One of the two linked posts is done, which gives 50. In the list a task and the subtask are
  // done, 2 of 4, which gives 50 as well. The number is then patched to its target for 100.
  complete(loose1);
  complete(a);
  complete(sub["id"]);
  auto kr = kr_titled(goal(g), "Signups");
  ASSERT_EQ(
      alice.patch("/key-results/" + kr["id"].get<std::string>(), {{"currentValue", 300}}).status,
      200);
  // Nothing was sent to the goal itself: its figures have to follow from the tasks and the patched
  // number when it is read.
  const auto now = goal(g);
  EXPECT_EQ(kr_titled(now, "Signups")["progress"], 100);
  EXPECT_EQ(kr_titled(now, "Posts")["progress"], 50);
  EXPECT_EQ(kr_titled(now, "Posts")["linkedTasks"][0]["done"], true);
  EXPECT_EQ(kr_titled(now, "Launch list")["listCompleted"], 2);
  EXPECT_EQ(kr_titled(now, "Launch list")["progress"], 50);
  // (100 + 50 + 50) / 3 is 66.67, rounded to the nearest whole number.
  EXPECT_EQ(now["progress"], 67);

  // Moving a task out of the list and reopening a linked one move progress back.
  ASSERT_EQ(alice.patch("/tasks/" + b, {{"listId", nullptr}}).status, 200);
  ASSERT_EQ(alice.post("/tasks/" + loose1 + "/complete", {{"completed", false}}).status, 200);
  // Without the moved task the list holds 3, of which 2 are done: 66.67, shown as 67. Reopening
  // the post leaves 0 of 2.
  const auto later = goal(g);
  EXPECT_EQ(kr_titled(later, "Launch list")["listTotal"], 3);
  EXPECT_EQ(kr_titled(later, "Launch list")["progress"], 67);
  EXPECT_EQ(kr_titled(later, "Posts")["progress"], 0);
}

TEST_F(GoalsApi, AFolderCountsTheTasksOfItsLists) {
  const auto folder =
      create_list(alice, {{"name", "Home"}, {"isFolder", true}})["id"].get<std::string>();
  const auto garden =
      create_list(alice, {{"name", "Garden"}, {"parentListId", folder}})["id"].get<std::string>();
  const auto kitchen =
      create_list(alice, {{"name", "Kitchen"}, {"parentListId", folder}})["id"].get<std::string>();
  // One task is done in Garden and one stays open in Kitchen. The folder holds no task directly,
  // so its 1 of 2 has to be summed over the lists inside it.
  complete(task("Plant beans", garden));
  task("Fix tap", kitchen);
  const auto g = create_goal({{"name", "House"}})["id"].get<std::string>();
  const auto r = add_kr(g, {{"title", "Chores"}, {"kind", "list"}, {"linkedListId", folder}});
  EXPECT_EQ(r["keyResults"][0]["listTotal"], 2);
  EXPECT_EQ(r["keyResults"][0]["listCompleted"], 1);
  // An archived list inside it is left out, as the lists tree leaves it out.
  ASSERT_EQ(alice.post("/lists/" + kitchen + "/archive", {{"isArchived", true}}).status, 200);
  // Kitchen takes its open task out of the count, leaving 1 of 1 from Garden.
  const auto archived = goal(g)["keyResults"][0];
  EXPECT_EQ(archived["listTotal"], 1);
  EXPECT_EQ(archived["listCompleted"], 1);
}

TEST_F(GoalsApi, DeletedLinksLeaveAValidKeyResult) {
  const auto list = create_list(alice, {{"name", "Temp"}})["id"].get<std::string>();
  task("One", list);
  const auto kept = task("Kept");
  const auto gone = task("Gone");
  const auto g = create_goal({{"name", "Resilient"}})["id"].get<std::string>();
  // Deleting one task hits two key results differently: this one keeps a link, while "Single"
  // loses its last.
  add_kr(g, {{"title", "Tasks"}, {"kind", "task"}, {"linkedTaskIds", {kept, gone}}});
  add_kr(g, {{"title", "Single"}, {"kind", "task"}, {"linkedTaskIds", {gone}}});
  add_kr(g, {{"title", "Listed"}, {"kind", "list"}, {"linkedListId", list}});
  // Completed before the deletion, so that progress shows whether the deleted task still counts: 1
  // of 2 would be 50, and 1 of 1 is 100.
  complete(kept);

  ASSERT_EQ(alice.del("/tasks/" + gone).status, 200);
  ASSERT_EQ(alice.del("/lists/" + list).status, 200);
  const auto after = goal(g);
  const auto tasks = kr_titled(after, "Tasks");
  EXPECT_EQ(tasks["linkedTaskIds"], json::array({kept}));
  EXPECT_EQ(tasks["progress"], 100);
  // A key result may end up with no links although creating one that way is refused with
  // MISSING_FIELD. It keeps its kind, and progress over zero tasks is 0.
  const auto single = kr_titled(after, "Single");
  EXPECT_EQ(single["kind"], "task");
  EXPECT_EQ(single["linkedTaskIds"], json::array());
  EXPECT_EQ(single["linkedTasks"], json::array());
  EXPECT_EQ(single["progress"], 0);
  // The same holds for a lost list: the kind stays, while the id and the name become null
  // together.
  const auto listed = kr_titled(after, "Listed");
  EXPECT_EQ(listed["kind"], "list");
  EXPECT_TRUE(listed["linkedListId"].is_null());
  EXPECT_TRUE(listed["linkedListName"].is_null());
  EXPECT_EQ(listed["listTotal"], 0);
  // Searching the array's text leaves the position of the advice open. dump() writes non-ASCII
  // characters unescaped by default, so the UTF-8 bytes in the search strings can match.
  const auto advice = after["recommendations"].dump();
  EXPECT_NE(advice.find("Single\xE2\x80\x9D has no linked tasks left"), std::string::npos)
      << advice;
  EXPECT_NE(advice.find("Listed\xE2\x80\x9D lost its list"), std::string::npos) << advice;

  // The key result can still be edited, and linked again.
  const auto fresh = task("Fresh");
  // The patch does not mention links, so it must not be refused for the empty link list the key
  // result already has.
  auto r =
      alice.patch("/key-results/" + single["id"].get<std::string>(), {{"title", "Single again"}});
  EXPECT_EQ(r.status, 200) << r.body;
  r = alice.patch("/key-results/" + single["id"].get<std::string>(), {{"linkedTaskIds", {fresh}}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(kr_titled(r.json, "Single again")["linkedTaskIds"], json::array({fresh}));
}

TEST_F(GoalsApi, ChangingTheKindDropsTheOtherLinks) {
  const auto list = create_list(alice, {{"name", "L"}})["id"].get<std::string>();
  const auto t = task("T");
  const auto g = create_goal({{"name", "Switch"}})["id"].get<std::string>();
  auto r = add_kr(g, {{"title", "K"}, {"kind", "task"}, {"linkedTaskIds", {t}}});
  const auto id = r["keyResults"][0]["id"].get<std::string>();
  // One patch changes the kind and supplies the link that kind needs. The task links are not
  // mentioned and still have to come back empty.
  auto p = alice.patch("/key-results/" + id, {{"kind", "list"}, {"linkedListId", list}});
  ASSERT_EQ(p.status, 200) << p.body;
  EXPECT_EQ(p.json["keyResults"][0]["linkedTaskIds"], json::array());
  EXPECT_EQ(p.json["keyResults"][0]["linkedListId"], list);
  // The key result was created without start or target, so the defaults 0 and 100 apply and a
  // current value of 40 gives a progress of 40.
  p = alice.patch("/key-results/" + id, {{"kind", "metric"}, {"currentValue", 40}});
  ASSERT_EQ(p.status, 200) << p.body;
  EXPECT_TRUE(p.json["keyResults"][0]["linkedListId"].is_null());
  EXPECT_EQ(p.json["keyResults"][0]["progress"], 40);
  // The older single task link is still read.
  p = alice.patch("/key-results/" + id, {{"kind", "task"}, {"linkedTaskId", t}});
  ASSERT_EQ(p.status, 200) << p.body;
  // The single id is folded into the list form, so readers of the record have one field to look
  // at.
  EXPECT_EQ(p.json["keyResults"][0]["linkedTaskIds"], json::array({t}));
}

TEST_F(GoalsApi, BadInputIsRefusedAndChangesNothing) {
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  // Bob's records really exist. The table below expects the same 404 for them as for an id that
  // does not exist, so the answer does not tell the two apart.
  const auto bobs_task = create_task(bob, {{"title", "Bob's"}})["id"].get<std::string>();
  const auto bobs_list = create_list(bob, {{"name", "Bob's"}})["id"].get<std::string>();
  const auto bobs_goal = bob.post("/goals", {{"name", "Bob's"}}).json["id"].get<std::string>();
  const auto g = create_goal({{"name", "Mine"}})["id"].get<std::string>();
  // Taken before the refused requests and compared with a fresh read after them, which shows any
  // change that a refused request left on the goal.
  const auto before = goal(g);

  struct Case {
    std::string method, path;
    // Not sent for GET and DELETE, so those rows hold null here.
    json body;
    long status;
    std::string code;
  };
  // The rows that use this path aim at Alice's own goal, so what gets them refused is the body and
  // not the goal.
  const std::string krs = "/goals/" + g + "/key-results";
  // The code tells two kinds of mistake apart. A field that is absent counts as missing, and so
  // does a required link that is null or an empty array. A value that is present but of the wrong
  // type, out of range or not a real date is invalid, such as "12" for a number, 1e300 as a
  // target, a name of 201 characters or 30 February.
  const std::vector<Case> cases = {
      {"POST", "/goals", json::object(), 400, "MISSING_FIELD"},
      {"POST", "/goals", {{"name", "   "}}, 400, "INVALID_FIELD"},
      {"POST", "/goals", {{"name", "X"}, {"mode", "kanban"}}, 400, "INVALID_FIELD"},
      {"POST", "/goals", {{"name", "X"}, {"targetDate", "2030-02-30"}}, 400, "INVALID_FIELD"},
      {"POST", "/goals", {{"name", "X"}, {"targetDate", 20300101}}, 400, "INVALID_FIELD"},
      {"POST", "/goals", {{"name", std::string(201, 'x')}}, 400, "INVALID_FIELD"},
      {"PATCH", "/goals/" + g, {{"isArchived", "yes"}}, 400, "INVALID_FIELD"},
      {"PATCH", "/goals/" + bobs_goal, {{"name", "Taken"}}, 404, "NOT_FOUND"},
      {"GET", "/goals/" + bobs_goal, nullptr, 404, "NOT_FOUND"},
      {"DELETE", "/goals/" + bobs_goal, nullptr, 404, "NOT_FOUND"},
      {"POST", "/goals/" + bobs_goal + "/key-results", {{"title", "In"}}, 404, "NOT_FOUND"},
      {"POST", krs, {{"kind", "metric"}}, 400, "MISSING_FIELD"},
      {"POST", krs, {{"title", "K"}, {"kind", "okr"}}, 400, "INVALID_FIELD"},
      {"POST", krs, {{"title", "K"}, {"kind", "task"}}, 400, "MISSING_FIELD"},
      {"POST",
       krs,
       {{"title", "K"}, {"kind", "task"}, {"linkedTaskIds", json::array()}},
       400,
       "MISSING_FIELD"},
      {"POST",
       krs,
       {{"title", "K"}, {"kind", "list"}, {"linkedListId", nullptr}},
       400,
       "MISSING_FIELD"},
      {"POST",
       krs,
       {{"title", "K"}, {"kind", "task"}, {"linkedTaskIds", {bobs_task}}},
       404,
       "NOT_FOUND"},
      {"POST",
       krs,
       {{"title", "K"}, {"kind", "task"}, {"linkedTaskIds", "t1"}},
       400,
       "INVALID_FIELD"},
      {"POST",
       krs,
       {{"title", "K"}, {"kind", "list"}, {"linkedListId", bobs_list}},
       404,
       "NOT_FOUND"},
      {"POST", krs, {{"title", "K"}, {"currentValue", "12"}}, 400, "INVALID_FIELD"},
      {"POST", krs, {{"title", "K"}, {"targetValue", 1e300}}, 400, "INVALID_FIELD"},
      {"PATCH", "/key-results/nope", {{"title", "K"}}, 404, "NOT_FOUND"},
      {"DELETE", "/key-results/nope", nullptr, 404, "NOT_FOUND"},
  };
  for (const auto& c : cases) {
    // Any method other than GET, DELETE and POST falls through to PATCH, so a row with a new
    // method needs its own branch here.
    const auto r = c.method == "GET"      ? alice.get(c.path)
                   : c.method == "DELETE" ? alice.del(c.path)
                   : c.method == "POST"   ? alice.post(c.path, c.body)
                                          : alice.patch(c.path, c.body);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body << ": " << r.body;
    EXPECT_EQ(r.error_code(), c.code) << c.method << " " << c.path << " " << c.body;
    EXPECT_FALSE(r.error_message().empty());
  }
  EXPECT_EQ(goal(g), before);
  // None of the refused POST requests may have created a goal beside "Mine".
  EXPECT_EQ(alice.get("/goals").json.size(), 1u);
  // Bob's goal was the target of a rename and a deletion above; it has to exist still, under its
  // old name.
  EXPECT_EQ(bob.get("/goals/" + bobs_goal).json["name"], "Bob's");
}

TEST_F(GoalsApi, ArchivedGoalsAreListedApartWhenAsked) {
  const auto active = create_goal({{"name", "Active"}})["id"].get<std::string>();
  const auto old = create_goal({{"name", "Old"}})["id"].get<std::string>();
  auto r = alice.patch("/goals/" + old, {{"isArchived", true}});
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.json["isArchived"], true);
  // Returns the names in the order the service lists them, so the comparisons below check order as
  // well as membership.
  const auto names = [&](const std::string& query) {
    std::vector<std::string> out;
    for (const auto& g : alice.get("/goals" + query).json) out.push_back(g["name"]);
    return out;
  };
  // Without the parameter archived goals are included; the parameter narrows the list to one side
  // or the other.
  EXPECT_EQ(names(""), (std::vector<std::string>{"Active", "Old"}));
  EXPECT_EQ(names("?archived=true"), (std::vector<std::string>{"Old"}));
  EXPECT_EQ(names("?archived=false"), (std::vector<std::string>{"Active"}));
  // Restoring brings it back.
  ASSERT_EQ(alice.patch("/goals/" + old, {{"isArchived", false}}).status, 200);
  EXPECT_EQ(names("?archived=false"), (std::vector<std::string>{"Active", "Old"}));
  (void)active;
}

TEST_F(GoalsApi, AListRollsUpToARealGoalUntilTheGoalIsDeleted) {
  const auto list = create_list(alice, {{"name", "Project"}})["id"].get<std::string>();
  const auto g = create_goal({{"name", "Parent"}})["id"].get<std::string>();
  auto r = alice.patch("/lists/" + list, {{"goalId", g}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["goalId"], g);
  // A list cannot point at a goal that does not exist, and the answer is the 404 of a missing
  // record instead of a 400 for a bad field.
  EXPECT_EQ(alice.patch("/lists/" + list, {{"goalId", "no-such-goal"}}).status, 404);

  ASSERT_EQ(alice.del("/goals/" + g).status, 200);
  EXPECT_EQ(alice.get("/goals/" + g).status, 404);
  // Deleting twice is not silently accepted: the second request finds nothing.
  EXPECT_EQ(alice.del("/goals/" + g).status, 404);
  const auto tree = alice.get("/lists/tree").json;
  for (const auto& node : tree) {
    if (node["id"] == list) {
      // The goal's deletion clears the link on the list and must not leave the old id behind.
      EXPECT_TRUE(node["goalId"].is_null());
    }
  }
  EXPECT_EQ(server.query("SELECT COUNT(*) FROM key_results")[0][0], "0");
}

TEST_F(GoalsApi, OverdueTrackedTasksCountOnce) {
  const auto list = create_list(alice, {{"name", "Late"}})["id"].get<std::string>();
  // This task is tracked twice, by its own key result and through the list. Adding up per key
  // result would give 1 + 2 = 3 overdue tasks; counting distinct tasks gives the 2 expected below.
  const auto late = create_task(alice, {{"title", "Late"},
                                        {"listId", list},
                                        {"dueAt", local_instant(0, -2, 12, 0)}})["id"]
                        .get<std::string>();
  create_task(alice,
              {{"title", "Also late"}, {"listId", list}, {"dueAt", local_instant(0, -1, 9, 0)}});
  // Due in the future, so it belongs to the list's total but not to the overdue count.
  create_task(alice, {{"title", "Later"}, {"listId", list}, {"dueAt", local_instant(0, 3, 9, 0)}});
  const auto g = create_goal({{"name", "Deadlines"}})["id"].get<std::string>();
  add_kr(g, {{"title", "The late one"}, {"kind", "task"}, {"linkedTaskIds", {late}}});
  const auto r = add_kr(g, {{"title", "The list"}, {"kind", "list"}, {"linkedListId", list}});
  EXPECT_EQ(r["stats"]["linkedOverdue"], 2);
  EXPECT_NE(r["recommendations"].dump().find("2 tracked tasks are overdue"), std::string::npos);
}

TEST_F(GoalsApi, ReadsRecordTheDaysProgressAndTheHistoryKeepsThirtyDays) {
  using namespace std::chrono;
  avoid_midnight({0});
  const auto g = create_goal({{"name", "Trend"}})["id"].get<std::string>();
  const auto r = add_kr(g, {{"title", "Number"}, {"currentValue", 30}});
  const auto kr = r["keyResults"][0]["id"].get<std::string>();
  // Turns an offset from today in UTC into the date text that the table's day column and the
  // history's keys use.
  const auto day = [](int offset) {
    const auto at = floor<days>(system_clock::now()) + days{offset};
    return wire(time_point_cast<milliseconds>(at)).substr(0, 10);
  };
  // Past days are written straight into the table, as the requests in this test record progress
  // for the current day. With today as the thirtieth day, the oldest day kept is 29 days back; the
  // sample from 31 days back lies outside.
  server.sql("INSERT INTO key_result_days (key_result_id, day, progress) VALUES ('" + kr + "', '" +
             day(-3) + "', 10), ('" + kr + "', '" + day(-29) + "', 5), ('" + kr + "', '" +
             day(-31) + "', 1)");
  // Today's value moves from 30 to 45 within the same day. The history holds one figure per day,
  // so the later one has to stand.
  ASSERT_EQ(alice.patch("/key-results/" + kr, {{"currentValue", 45}}).status, 200);
  // Reading the goals is what records the day's progress, so this has to come after the patch and
  // before the history is read.
  ASSERT_EQ(alice.get("/goals").status, 200);

  auto h = alice.get("/goals/history");
  ASSERT_EQ(h.status, 200) << h.body;
  // Nested pairs that start with a string become JSON objects: the outer one is keyed by key
  // result id, the inner one by day.
  EXPECT_EQ(h.json, json({{kr, {{day(-29), 5}, {day(-3), 10}, {day(0), 45}}}}));
  // The sample older than the history was forgotten.
  EXPECT_EQ(
      server.query("SELECT COUNT(*) FROM key_result_days WHERE day < '" + day(-29) + "'")[0][0],
      "0");
  // Another account sees none of it.
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  EXPECT_EQ(bob.get("/goals/history").json, json::object());
}

TEST_F(GoalsApi, AnAccountsGoalsGoWithIt) {
  const auto t = task("Linked");
  const auto g = create_goal({{"name", "Mine"}})["id"].get<std::string>();
  // The link gives the key_result_tasks table a row, so that its count of zero at the end means
  // something.
  add_kr(g, {{"title", "K"}, {"kind", "task"}, {"linkedTaskIds", {t}}});
  // A read records the day's progress, so the history table also has something to lose before the
  // account is deleted.
  ASSERT_EQ(alice.get("/goals").status, 200);
  ASSERT_EQ(alice.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  // Alice is the one account on this server, so whole tables can be counted without filtering by
  // user.
  for (const char* table : {"goals", "key_results", "key_result_tasks", "key_result_days"}) {
    EXPECT_EQ(server.query(std::string("SELECT COUNT(*) FROM ") + table)[0][0], "0") << table;
  }
}

}  // namespace
}  // namespace tuvo::test
