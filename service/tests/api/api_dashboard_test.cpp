// The dashboard read: buckets and counts in the reader's zone, hidden workspaces, the completion
// trend, work per list, stuck projects, and whose tasks count.
#include <algorithm>
#include <set>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

using Titles = std::set<std::string>;

// "YYYY-MM-DD" of the local day `day_offset` days after today, `tz_offset` minutes behind UTC.
std::string local_date(int tz_offset, int day_offset) {
  using namespace std::chrono;
  // The offset counts minutes behind UTC, so it is subtracted. With -600, 20:00 UTC becomes 06:00
  // on the next day; with 330, 03:00 UTC becomes 21:30 on the day before.
  const auto local = system_clock::now() - minutes{tz_offset};
  // Whole days are added to the day count before it is turned into a calendar date, so month and
  // year ends come out right: one day before 2024-03-01 is 2024-02-29.
  const year_month_day ymd{floor<days>(local) + days{day_offset}};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return buffer;
}

// A set ignores order and repeats, so it checks membership only; where order matters, the tests
// look at an index.
Titles titles_of(const json& tasks) {
  Titles out;
  for (const auto& t : tasks) out.insert(t["title"].get<std::string>());
  return out;
}

// Gives each test its own server object and alice's Inbox. Tests create data over HTTP, and write
// to the store directly where a state such as an old timestamp or a second workspace is needed.
class DashboardApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  // Takes the query without its question mark, and any client, so that a test can read the
  // dashboard of another account. A status other than 200 is recorded but does not stop the test.
  json dashboard(HttpClient& client, const std::string& query) {
    auto r = client.get("/dashboard?" + query);
    EXPECT_EQ(r.status, 200) << query << " -> " << r.body;
    return r.json;
  }
  std::string user_id(HttpClient& client) { return client.get("/auth/me").json["id"]; }
  // A second workspace of the user's own (workspaces are created by the sharing endpoints).
  std::string add_workspace(HttpClient& client, const std::string& id) {
    // The owner is looked up over HTTP, so the client must have registered first. The caller picks
    // the id and can use it directly in later requests.
    server.sql(
        "INSERT INTO workspaces (id, owner_id, name, is_personal, created_at, updated_at)"
        " VALUES ('" +
        id + "', '" + user_id(client) +
        "', 'Team', 0, '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')");
    return id;
  }
  // Declared before the client, which is built from the server's origin.
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

// This client never registers, so it has no session to send.
TEST_F(DashboardApi, NeedsASession) {
  HttpClient anonymous(server.origin());
  const auto r = anonymous.get("/dashboard?tzOffset=0");
  EXPECT_EQ(r.status, 401);
  EXPECT_FALSE(r.error_message().empty());
}

// 900 minutes would be 15 hours. A number outside the range and a text that is no number are both
// refused, not replaced by a default.
TEST_F(DashboardApi, RejectsAnOffsetOutOfRange) {
  EXPECT_EQ(alice.get("/dashboard?tzOffset=900").status, 400);
  EXPECT_EQ(alice.get("/dashboard?tzOffset=abc").status, 400);
}

TEST_F(DashboardApi, FreshAccountHasAnEmptyDashboard) {
  // The expected dates are worked out here and again by the server at a later moment, so both must
  // fall on the same local day. The same holds for the other tests that open with this call.
  avoid_midnight({0});
  const auto d = dashboard(alice, "tzOffset=0");
  // An empty section must be an empty array, not null or missing.
  for (const char* key : {"today", "overdue", "nextActions", "stuckProjects"}) {
    EXPECT_TRUE(d[key].is_array() && d[key].empty()) << key;
  }
  EXPECT_EQ(d["counts"], (json{{"today", 0},
                               {"overdue", 0},
                               {"nextActions", 0},
                               {"openTotal", 0},
                               {"completedTotal", 0}}));
  ASSERT_EQ(d["workByList"].size(), 1u);
  EXPECT_EQ(d["workByList"][0],
            (json{{"listId", inbox}, {"name", "Inbox"}, {"total", 0}, {"completed", 0}}));
  // Days without completions still get an entry, so the length is 14 even for a new account. The
  // oldest day is at index 0 and today at 13.
  ASSERT_EQ(d["completionTrend"].size(), 14u);
  EXPECT_EQ(d["completionTrend"][13], (json{{"date", local_date(0, 0)}, {"completed", 0}}));
}

TEST_F(DashboardApi, BucketsAndCountsFollowTheLocalDayInEachZone) {
  for (const int tz : {-600, 330}) {
    SCOPED_TRACE("tzOffset " + std::to_string(tz));
    avoid_midnight({tz});
    HttpClient user(server.origin());
    // A new account per zone starts the counts at zero. Adding 1000 keeps the addresses distinct
    // and free of a minus sign: zone400 and zone1330.
    user.register_user("zone" + std::to_string(tz + 1000) + "@example.com");
    const std::string list = list_id_named(user, "Inbox");
    // `fields` is taken by value, so the title and list can be filled in without touching the
    // caller's object.
    const auto add = [&](const std::string& title, json fields = json::object()) {
      fields["title"] = title;
      fields["listId"] = list;
      return create_task(user, fields);
    };
    add("yesterday 23:59", {{"dueAt", local_instant(tz, -1, 23, 59)}});
    add("today 00:00", {{"dueAt", local_instant(tz, 0, 0, 0)}});
    add("today 23:59", {{"dueAt", local_instant(tz, 0, 23, 59)}});
    add("tomorrow 00:00", {{"dueAt", local_instant(tz, 1, 0, 0)}});
    add("flagged", {{"isNextAction", true}});
    add("flagged and late", {{"isNextAction", true}, {"dueAt", local_instant(tz, -1, 12, 0)}});
    // Flagged and due today, yet hidden for two more days: it would enter two sections if deferral
    // were ignored.
    add("deferred", {{"isNextAction", true},
                     {"dueAt", local_instant(tz, 0, 12, 0)},
                     {"hideUntil", local_instant(tz, 2, 0, 0)}});
    const auto done = add("done today", {{"dueAt", local_instant(tz, 0, 12, 0)}});
    EXPECT_EQ(user.post("/tasks/" + done["id"].get<std::string>() + "/complete").status, 200);
    const auto gone =
        add("deleted", {{"dueAt", local_instant(tz, 0, 12, 0)}, {"isNextAction", true}});
    EXPECT_EQ(user.del("/tasks/" + gone["id"].get<std::string>()).status, 200);

    const auto d = dashboard(user, "tzOffset=" + std::to_string(tz));
    // Today runs from local midnight, included, to the next one, excluded: 00:00 today is in,
    // 00:00 tomorrow is out.
    EXPECT_EQ(titles_of(d["today"]), (Titles{"today 00:00", "today 23:59"}));
    EXPECT_EQ(titles_of(d["overdue"]), (Titles{"yesterday 23:59", "flagged and late"}))
        << "overdue is what the Overdue filter shows: due before local midnight today";
    EXPECT_EQ(d["overdue"][0]["title"], "flagged and late") << "earliest due first";
    EXPECT_EQ(titles_of(d["nextActions"]), (Titles{"flagged", "flagged and late"}));
    // Nine tasks were made. The deferred, the completed and the deleted one are not in openTotal,
    // which leaves 6. A task may count in two sections, as "flagged and late" does.
    EXPECT_EQ(d["counts"], (json{{"today", 2},
                                 {"overdue", 2},
                                 {"nextActions", 2},
                                 {"openTotal", 6},
                                 {"completedTotal", 1}}));

    // The same membership as the filter pages.
    for (const auto& [section, filter] :
         {std::pair{"today", "today"}, std::pair{"overdue", "overdue"},
          std::pair{"nextActions", "next"}}) {
      // Only the third section has a filter of another name: "nextActions" is read with "next".
      const auto page = user.get("/tasks?tzOffset=" + std::to_string(tz) + "&filter=" + filter);
      EXPECT_EQ(titles_of(d[section]), titles_of(page.json)) << section;
    }
    // Tasks in exactly the record the task reads answer.
    for (const auto& task : d["today"]) {
      EXPECT_EQ(task, user.get("/tasks/" + task["id"].get<std::string>()).json);
    }

    const auto& trend = d["completionTrend"];
    ASSERT_EQ(trend.size(), 14u);
    EXPECT_EQ(trend[13], (json{{"date", local_date(tz, 0)}, {"completed", 1}}));
    EXPECT_EQ(trend[0]["date"], local_date(tz, -13));
    ASSERT_EQ(d["workByList"].size(), 1u);
    // This total counts differently from openTotal: 6 open, the deferred one and the completed one
    // make 8.
    EXPECT_EQ(d["workByList"][0]["total"], 8) << "the deleted task is gone";
    EXPECT_EQ(d["workByList"][0]["completed"], 1);
  }
}

// Puts completions at the edges of the 14-day window to check that it is cut at local midnights.
TEST_F(DashboardApi, TrendCountsFourteenLocalDaysEndingToday) {
  const int tz = -600;
  avoid_midnight({tz});
  // Completions backdated in the store: 3 today, 1 yesterday at local 23:59, 2 thirteen days ago
  // at local 00:00, 1 fourteen days ago at local 23:59 (outside the trend), 1 reopened.
  const std::vector<std::pair<std::string, int>> completions{
      {local_instant(tz, 0, 0, 0), 0},      {local_instant(tz, 0, 0, 1), 0},
      {local_instant(tz, 0, 0, 2), 0},      {local_instant(tz, -1, 23, 59), -1},
      {local_instant(tz, -13, 0, 0), -13},  {local_instant(tz, -13, 9, 0), -13},
      {local_instant(tz, -14, 23, 59), -14}};
  for (std::size_t i = 0; i < completions.size(); ++i) {
    const auto task = create_task(alice, {{"title", "t" + std::to_string(i)}, {"listId", inbox}});
    const std::string id = task["id"];
    ASSERT_EQ(alice.post("/tasks/" + id + "/complete").status, 200);
    // Completing over HTTP comes first and the backdating second, so the task is completed in the
    // usual way and only the time is replaced.
    server.sql("UPDATE tasks SET completed_at = '" + completions[i].first + "' WHERE id = '" + id +
               "'");
  }
  // Completed and then reopened, this task must not count; otherwise today would show 4 instead of
  // 3.
  const auto reopened = create_task(alice, {{"title", "reopened"}, {"listId", inbox}});
  alice.post("/tasks/" + reopened["id"].get<std::string>() + "/complete");
  alice.post("/tasks/" + reopened["id"].get<std::string>() + "/complete", {{"completed", false}});

  const auto trend = dashboard(alice, "tzOffset=" + std::to_string(tz))["completionTrend"];
  ASSERT_EQ(trend.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    const int day = i - 13;
    // Index 0 is day -13 and index 13 is today. Six of the seven completions fall inside (3 + 1 +
    // 2); the one at 23:59 on day -14 misses the window by a minute.
    const long long expected = day == 0 ? 3 : day == -1 ? 1 : day == -13 ? 2 : 0;
    EXPECT_EQ(trend[i], (json{{"date", local_date(tz, day)}, {"completed", expected}}))
        << "day " << day;
  }
  // Another zone's reading ends on its own today.
  const auto west = dashboard(alice, "tzOffset=330")["completionTrend"];
  // The same stored completions are read with another offset, and the window must end on that
  // zone's current day.
  EXPECT_EQ(west[13]["date"], local_date(330, 0));
}

// Spreads tasks over a personal and a team workspace and hides them in turn. Hiding must reach
// every part of the answer: sections, counts, trend and work per list.
TEST_F(DashboardApi, HiddenWorkspacesLeaveTheirListsOut) {
  avoid_midnight({0});
  const std::string personal = alice.get("/workspaces").json[0]["id"];
  const std::string team = add_workspace(alice, "ws-team");
  const auto work = create_list(alice, {{"name", "Work"}, {"workspaceId", team}});
  // No workspaceId is given here, so the list's workspace can only come from its parent.
  const auto nested = create_list(alice, {{"name", "Sprint"}, {"parentListId", work["id"]}});
  const auto due_today = local_instant(0, 0, 12, 0);
  create_task(alice, {{"title", "home"}, {"listId", inbox}, {"dueAt", due_today}});
  create_task(alice, {{"title", "work"}, {"listId", work["id"]}, {"dueAt", due_today}});
  create_task(alice, {{"title", "sprint"}, {"listId", nested["id"]}, {"isNextAction", true}});
  const auto done = create_task(alice, {{"title", "work done"}, {"listId", work["id"]}});
  alice.post("/tasks/" + done["id"].get<std::string>() + "/complete");

  const auto shown = [&](const std::string& hidden) {
    // `hidden` is a comma-separated list of workspace ids. With nothing to hide the parameter is
    // left out, not sent empty.
    return dashboard(alice, (hidden.empty() ? "" : "hidden=" + hidden + "&") + "tzOffset=0");
  };
  const auto all = shown("");
  EXPECT_EQ(titles_of(all["today"]), (Titles{"home", "work"}));
  // Home, work and sprint are open; "work done" is completed and not counted.
  EXPECT_EQ(all["counts"]["openTotal"], 3);

  const auto no_team = shown(team);
  EXPECT_EQ(titles_of(no_team["today"]), Titles{"home"});
  EXPECT_TRUE(no_team["nextActions"].empty()) << "a nested list follows its parent's workspace";
  // Only "home" remains: the two open team tasks and the completed one are all gone from the
  // totals.
  EXPECT_EQ(no_team["counts"], (json{{"today", 1},
                                     {"overdue", 0},
                                     {"nextActions", 0},
                                     {"openTotal", 1},
                                     {"completedTotal", 0}}));
  ASSERT_EQ(no_team["workByList"].size(), 1u);
  EXPECT_EQ(no_team["workByList"][0]["name"], "Inbox");
  EXPECT_EQ(no_team["completionTrend"][13]["completed"], 0);

  const auto no_personal = shown(personal);
  EXPECT_EQ(titles_of(no_personal["today"]), Titles{"work"});
  EXPECT_EQ(titles_of(no_personal["nextActions"]), Titles{"sprint"});
  EXPECT_EQ(no_personal["counts"]["completedTotal"], 1);
  EXPECT_EQ(no_personal["completionTrend"][13]["completed"], 1);
  std::vector<std::string> names;
  for (const auto& w : no_personal["workByList"]) names.push_back(w["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Work", "Sprint"}));
  // Work counts its own two tasks, one open and one completed. Sprint's task is not added to its
  // parent but has its own entry.
  EXPECT_EQ(no_personal["workByList"][0]["total"], 2);
  EXPECT_EQ(no_personal["workByList"][0]["completed"], 1);

  const auto both = shown(team + "," + personal);
  EXPECT_TRUE(both["today"].empty());
  EXPECT_TRUE(both["workByList"].empty());
  EXPECT_EQ(both["counts"]["openTotal"], 0);

  // A task filed in no list belongs to no workspace: it stays in view.
  const auto unfiled = create_task(alice, {{"title", "unfiled"}, {"dueAt", due_today}});
  ASSERT_TRUE(unfiled["listId"].is_null());
  // With the same two workspaces hidden, openTotal was 0 a moment ago, so the 1 is this task
  // alone.
  const auto still = shown(team + "," + personal);
  EXPECT_EQ(titles_of(still["today"]), Titles{"unfiled"});
  EXPECT_EQ(still["counts"]["openTotal"], 1);
}

// Sets up four projects of which just one qualifies: Quiet has old open tasks, Busy has a new
// completion, Finished has nothing open, and Parked is on hold.
TEST_F(DashboardApi, StuckProjectsHaveOpenWorkButNoRecentProgress) {
  avoid_midnight({0});
  const auto project = [&](const std::string& name) {
    return create_list(alice, {{"name", name}, {"isProject", true}})["id"].get<std::string>();
  };
  const std::string quiet = project("Quiet");
  const std::string busy = project("Busy");
  const std::string finished = project("Finished");
  const std::string parked = project("Parked");
  // Parked gets the same old open tasks as Quiet, so its status is the only thing keeping it out.
  ASSERT_EQ(alice.patch("/lists/" + parked, {{"projectStatus", "on_hold"}}).status, 200);
  for (const auto& list : {quiet, busy, parked}) {
    create_task(alice, {{"title", "open 1"}, {"listId", list}});
    create_task(alice, {{"title", "open 2"}, {"listId", list}});
  }
  const auto done = create_task(alice, {{"title", "done"}, {"listId", finished}});
  alice.post("/tasks/" + done["id"].get<std::string>() + "/complete");
  // Twenty days without a change, except in "Busy", where one task was completed yesterday.
  const auto old = wire(std::chrono::time_point_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now() - std::chrono::hours{24 * 20 + 1}));
  // `old` is 20 days and one hour back, so a count of whole days gives 20. This touches every task
  // in the store, so it has to run before "recent" is created.
  server.sql("UPDATE tasks SET updated_at = '" + old + "', created_at = '" + old + "'");
  // Limited to completed tasks, since setting the time on an open one would turn it into a
  // completed one.
  server.sql("UPDATE tasks SET completed_at = '" + old + "' WHERE completed_at IS NOT NULL");
  // Made after the backdating, so its times are the present; that single completion is what sets
  // Busy apart from Quiet.
  const auto recent = create_task(alice, {{"title", "recent"}, {"listId", busy}});
  alice.post("/tasks/" + recent["id"].get<std::string>() + "/complete");

  const auto d = dashboard(alice, "tzOffset=0");
  ASSERT_EQ(d["stuckProjects"].size(), 1u) << d["stuckProjects"].dump();
  EXPECT_EQ(d["stuckProjects"][0], (json{{"listId", quiet},
                                         {"name", "Quiet"},
                                         {"reason", "No progress in 20 days"},
                                         {"openCount", 2}}));
  // A change to one of its tasks ends it.
  const std::string some_task = alice.get("/tasks?listId=" + quiet).json[0]["id"];
  // Even a new title counts as movement. Nothing has to be completed for the project to leave the
  // section.
  ASSERT_EQ(alice.patch("/tasks/" + some_task, {{"title", "moving again"}}).status, 200);
  EXPECT_TRUE(dashboard(alice, "tzOffset=0")["stuckProjects"].empty());
}

// Bob's three tasks would show up in each section and total if ownership were ignored: one due
// today and flagged, one overdue, one completed.
TEST_F(DashboardApi, AnotherAccountsTasksNeverAppear) {
  avoid_midnight({0});
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const std::string bob_inbox = list_id_named(bob, "Inbox");
  const std::string bob_workspace = bob.get("/workspaces").json[0]["id"];
  create_task(bob, {{"title", "bob today"},
                    {"listId", bob_inbox},
                    {"dueAt", local_instant(0, 0, 12, 0)},
                    {"isNextAction", true}});
  create_task(
      bob, {{"title", "bob late"}, {"listId", bob_inbox}, {"dueAt", local_instant(0, -3, 12, 0)}});
  const auto bob_done = create_task(bob, {{"title", "bob done"}, {"listId", bob_inbox}});
  bob.post("/tasks/" + bob_done["id"].get<std::string>() + "/complete");
  create_task(alice, {{"title", "mine"}, {"listId", inbox}, {"dueAt", local_instant(0, 0, 9, 0)}});

  // The second query names bob's workspace in alice's `hidden`. An id that is not hers must
  // neither fail nor change her answer.
  for (const std::string& query :
       std::vector<std::string>{"tzOffset=0", "hidden=" + bob_workspace + "&tzOffset=0"}) {
    const auto d = dashboard(alice, query);
    EXPECT_EQ(titles_of(d["today"]), Titles{"mine"}) << query;
    EXPECT_TRUE(d["overdue"].empty()) << query;
    EXPECT_TRUE(d["nextActions"].empty()) << query;
    EXPECT_EQ(d["counts"]["openTotal"], 1) << query;
    EXPECT_EQ(d["counts"]["completedTotal"], 0) << query;
    EXPECT_EQ(d["completionTrend"][13]["completed"], 0) << query;
    ASSERT_EQ(d["workByList"].size(), 1u) << query;
    EXPECT_EQ(d["workByList"][0]["listId"], inbox) << query;
  }
  // Confirms that bob's task really is counted for its owner, so the checks above did not pass
  // merely because it was missing.
  EXPECT_EQ(dashboard(bob, "tzOffset=0")["counts"]["today"], 1);
}

// Separates the counts, which must cover all tasks, from the lists, which stop at 500 entries.
TEST_F(DashboardApi, ThousandsOfTasksAreCountedInFullAndListedUpToALimit) {
  avoid_midnight({0});
  const std::string owner = user_id(alice);
  const auto late = local_instant(0, -2, 12, 0);
  // One recursive query inserts 3000 rows instead of sending 3000 requests. All are due two days
  // ago, and every third is flagged: 3000 / 3 = 1000 next actions. The position equals the row
  // number.
  server.sql(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
      " INSERT INTO tasks (id, owner_id, list_id, title, position, due_at, is_next_action,"
      " created_at, updated_at) SELECT 'bulk-' || i, '" +
      owner + "', '" + inbox + "', 'bulk ' || i, i, '" + late +
      "', CASE WHEN i % 3 = 0 THEN 1 ELSE 0 END, '" + late + "', '" + late + "' FROM n");
  const auto d = dashboard(alice, "tzOffset=0");
  EXPECT_EQ(d["counts"]["overdue"], 3000);
  EXPECT_EQ(d["counts"]["nextActions"], 1000);
  EXPECT_EQ(d["counts"]["openTotal"], 3000);
  EXPECT_EQ(d["overdue"].size(), 500u);
  ASSERT_EQ(d["nextActions"].size(), 500u);
  // The first row divisible by 3 is row 3, which also has the lowest position among the flagged
  // ones. As all due times are equal, only the position can decide the order here.
  EXPECT_EQ(d["nextActions"][0]["id"], "bulk-3") << "flagged tasks in list order";
  EXPECT_EQ(d["workByList"][0]["total"], 3000);
}

}  // namespace
}  // namespace tuvo::test
