// Recurring tasks: completing one creates its next occurrence, in the user's zone, across
// daylight-saving changes, never twice.
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Used both as input and as the expected value on the next occurrence, so the rule has to come
// back with exactly these fields.
const json kDaily = {{"mode", "fixed"}, {"freq", "day"}, {"interval", 1}};

// server comes before alice because her initializer needs its origin. Tests within one fixture
// share the Inbox, so they tell their series apart by title.
class RecurrenceApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  // Completes (or reopens) with an optional IANA zone header.
  HttpResult complete(const std::string& id, bool completed = true, const std::string& zone = "") {
    std::vector<std::string> headers = {"Content-Type: application/json"};
    // Without a zone no header is sent, and the service has to work from what it already knows
    // about the user.
    if (!zone.empty()) headers.push_back("x-time-zone: " + zone);
    // request takes the full path including /api, which get, post and patch leave out, and a body
    // that is already serialized.
    return alice.request("POST", "/api/tasks/" + id + "/complete",
                         json({{"completed", completed}}).dump(), headers);
  }
  // The listing leaves out completed tasks, so after a completion what remains under the title is
  // the next occurrence. Hidden tasks are asked for, so that a duplicate cannot go unnoticed.
  std::vector<json> open_tasks_titled(const std::string& title) {
    std::vector<json> out;
    for (const auto& t : alice.get("/tasks?tzOffset=0&includeHidden=true").json) {
      if (t["title"] == title) out.push_back(t);
    }
    return out;
  }
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

// due and next are UTC instants, while why gives the same two moments in local time.
struct DstCase {
  const char* zone;
  const char* due;
  const char* next;
  const char* why;
};

TEST_F(RecurrenceApi, TheNextOccurrenceKeepsItsLocalTimeAcrossDaylightSavingChanges) {
  // 14:00Z on 9 March is 09:00 in New York at UTC-5. The next day the zone is at UTC-4, so 09:00
  // is 13:00Z, only 23 hours later. In autumn the gap is 25 hours. For Sydney the UTC dates lie
  // one day behind the local ones.
  const std::vector<DstCase> cases = {
      {"America/New_York", "2030-03-09T14:00:00.000Z", "2030-03-10T13:00:00.000Z",
       "09:00 EST, then 09:00 EDT"},
      {"America/New_York", "2030-11-02T13:00:00.000Z", "2030-11-03T14:00:00.000Z",
       "09:00 EDT, then 09:00 EST"},
      {"Europe/Berlin", "2030-03-30T08:00:00.000Z", "2030-03-31T07:00:00.000Z",
       "09:00 CET, then 09:00 CEST"},
      {"Australia/Sydney", "2030-04-05T22:00:00.000Z", "2030-04-06T23:00:00.000Z",
       "09:00 AEDT, then 09:00 AEST"},
  };
  for (const auto& c : cases) {
    // The due date is part of the title because New York appears twice.
    const std::string title = std::string("Standup ") + c.zone + " " + c.due;
    auto task = create_task(
        alice, {{"title", title}, {"listId", inbox}, {"dueAt", c.due}, {"recurrence", kDaily}});
    auto done = complete(task["id"], true, c.zone);
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_TRUE(done.json["completedAt"].is_string());
    const auto next = open_tasks_titled(title);
    ASSERT_EQ(next.size(), 1u) << c.why;
    EXPECT_EQ(next[0]["dueAt"], c.next) << c.why;
    EXPECT_NE(next[0]["id"], task["id"]) << "the next occurrence is a new task";
    EXPECT_EQ(next[0]["recurrence"], kDaily);
    EXPECT_TRUE(next[0]["completedAt"].is_null());
  }
}

TEST_F(RecurrenceApi, AZoneReportedOnceIsRememberedAndAPlainOffsetHasNoDaylightSaving) {
  // A day-based read carrying the header teaches the service the zone.
  alice.request("GET", "/api/tasks?tzOffset=-60", std::nullopt, {"x-time-zone: Europe/Berlin"});
  auto berlin = create_task(alice, {{"title", "Berlin"},
                                    {"listId", inbox},
                                    {"dueAt", "2030-10-26T07:00:00.000Z"},
                                    {"recurrence", kDaily}});
  complete(berlin["id"]);
  EXPECT_EQ(open_tasks_titled("Berlin").at(0)["dueAt"], "2030-10-27T08:00:00.000Z")
      << "09:00 CEST, then 09:00 CET, with no header on the completion";

  // A second account, since the service now remembers Berlin for alice.
  HttpClient carol(server.origin());
  carol.register_user("carol@example.com");
  carol.get("/tasks?tzOffset=300");  // only an offset is known: UTC-05:00 all year
  auto task = create_task(carol, {{"title", "Fixed"},
                                  {"listId", list_id_named(carol, "Inbox")},
                                  {"dueAt", "2030-03-09T14:00:00.000Z"},
                                  {"recurrence", kDaily}});
  carol.post("/tasks/" + task["id"].get<std::string>() + "/complete");
  // Without this flag the loop would pass even if no next occurrence had been created.
  bool found = false;
  for (const auto& t : carol.get("/tasks?tzOffset=300").json) {
    if (t["title"] != "Fixed") continue;
    EXPECT_EQ(t["dueAt"], "2030-03-10T14:00:00.000Z");
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(RecurrenceApi, ReplayedCompletionsNeverDuplicateAndAnUndoRemovesTheUntouchedOccurrence) {
  auto task = create_task(
      alice, {{"title", "Water plants"},
              {"listId", inbox},
              {"dueAt", "2030-06-01T10:00:00.000Z"},
              {"startAt", "2030-06-01T09:30:00.000Z"},
              {"recurrence",
               {{"mode", "fixed"}, {"freq", "week"}, {"interval", 1}, {"weekdays", {1, 4}}}}});
  const std::string id = task["id"];
  alice.post("/tasks/" + id + "/subtasks", {{"title", "Fern"}});
  // The completion arrives three times by two routes, the complete endpoint twice and then a
  // patch.
  complete(id, true, "UTC");
  complete(id, true, "UTC");
  alice.patch("/tasks/" + id, {{"completed", true}});
  auto next = open_tasks_titled("Water plants");
  ASSERT_EQ(next.size(), 1u) << "one occurrence however often the completion is replayed";
  // 1 June 2030 is a Saturday: the next Monday or Thursday is 3 June.
  EXPECT_EQ(next[0]["dueAt"], "2030-06-03T10:00:00.000Z");
  // The start moves by the same two days as the due date and stays 30 minutes ahead of it.
  EXPECT_EQ(next[0]["startAt"], "2030-06-03T09:30:00.000Z");
  const auto copy = alice.get("/tasks/" + next[0]["id"].get<std::string>() + "/subtree").json;
  ASSERT_EQ(copy["children"].size(), 1u);
  EXPECT_EQ(copy["children"][0]["title"], "Fern");
  // Subtasks are copied to the new occurrence as open tasks.
  EXPECT_TRUE(copy["children"][0]["completedAt"].is_null());

  complete(id, false);
  EXPECT_TRUE(open_tasks_titled("Water plants").size() == 1u &&
              open_tasks_titled("Water plants")[0]["id"] == id)
      << "reopening removes the occurrence nobody touched";
  EXPECT_EQ(alice.get("/tasks/" + next[0]["id"].get<std::string>()).status, 404);

  // The earlier occurrence was removed, so completing again creates a new one.
  complete(id, true, "UTC");
  auto again = open_tasks_titled("Water plants");
  ASSERT_EQ(again.size(), 1u);
  // The title is sent unchanged so that the lookup still finds the task. The priority is the
  // actual edit.
  alice.patch("/tasks/" + again[0]["id"].get<std::string>(),
              {{"title", "Water plants"}, {"priority", 2}});
  complete(id, false);
  EXPECT_EQ(open_tasks_titled("Water plants").size(), 2u)
      << "an occurrence someone has edited stays when the earlier one is reopened";
}

TEST_F(RecurrenceApi, AfterCompletionCountsFromTheDayItWasDone) {
  using namespace std::chrono;
  // Comes before the completion because both the service's result and the expected value start
  // from today in Kolkata, and a midnight between them would put them a day apart.
  avoid_midnight({-330});
  // The due date is years in the past: counted from there, three days would give 4 January 2020.
  // In this mode it supplies just the time of day.
  auto task = create_task(
      alice, {{"title", "Haircut"},
              {"listId", inbox},
              {"dueAt", "2020-01-01T03:30:00.000Z"},  // 09:00 in Kolkata
              {"recurrence", {{"mode", "afterCompletion"}, {"freq", "day"}, {"interval", 3}}}});
  complete(task["id"], true, "Asia/Kolkata");
  // Three local days after today, at 09:00 local (+05:30, no daylight saving).
  const auto expected = local_instant(-330, 3, 9, 0);
  EXPECT_EQ(open_tasks_titled("Haircut").at(0)["dueAt"], expected);
}

// why doubles as the task's title, so it must differ between cases. An empty zone means no header
// is sent.
struct SeriesEndCase {
  const char* why;
  json fields;  // besides title and list
  const char* zone;
};

TEST_F(RecurrenceApi, ASeriesEndsWhereItsNextDatesWouldLeaveTheRangeTheApiAccepts) {
  const json yearly = {{"mode", "fixed"}, {"freq", "year"}, {"interval", 1}};
  // In the second case 03:00Z is 22:00 on 30 December in New York, and 22:00 a day later is 03:00Z
  // on 1 January 10000. In the third the due date could still move to 31 December, but the
  // reminder would pass the end, and that alone ends the series.
  const std::vector<SeriesEndCase> cases = {
      {"a yearly task due on the last day",
       {{"dueAt", "9999-12-31T12:00:00.000Z"}, {"recurrence", yearly}},
       ""},
      {"a daily task whose next local day is already year 10000 in UTC",
       {{"dueAt", "9999-12-31T03:00:00.000Z"}, {"recurrence", kDaily}},
       "America/New_York"},
      {"a reminder that would move past the range",
       {{"dueAt", "9999-12-30T12:00:00.000Z"},
        {"remindAt", "9999-12-31T18:00:00.000Z"},
        {"recurrence", kDaily}},
       ""},
  };
  for (const auto& c : cases) {
    json body = c.fields;
    body["title"] = c.why;
    body["listId"] = inbox;
    auto task = create_task(alice, body);
    auto done = complete(task["id"], true, c.zone);
    // The completion itself still succeeds. Only the next occurrence is left out.
    ASSERT_EQ(done.status, 200) << c.why << ": " << done.body;
    EXPECT_TRUE(done.json["completedAt"].is_string()) << c.why;
    EXPECT_TRUE(open_tasks_titled(c.why).empty()) << c.why << ": the series ends";
  }
  for (const auto& t : alice.get("/tasks?includeCompleted=true&includeHidden=true").json) {
    for (const char* field : {"dueAt", "startAt", "remindAt", "hideUntil"}) {
      if (t[field].is_string()) {
        // An instant with a four-digit year and milliseconds is 24 characters long, so a year of
        // 10000 would show up as a longer one. Completed tasks are included in this scan.
        EXPECT_EQ(t[field].get<std::string>().size(), 24u) << t.dump();
      }
    }
  }

  // The day before the last one still gets its occurrence, on the last day.
  auto penultimate = create_task(alice, {{"title", "Penultimate"},
                                         {"listId", inbox},
                                         {"dueAt", "9998-12-31T12:00:00.000Z"},
                                         {"recurrence", yearly}});
  ASSERT_EQ(complete(penultimate["id"]).status, 200);
  ASSERT_EQ(open_tasks_titled("Penultimate").size(), 1u);
  EXPECT_EQ(open_tasks_titled("Penultimate")[0]["dueAt"], "9999-12-31T12:00:00.000Z");
}

TEST_F(RecurrenceApi, AnOffsetThatCarriesADateOutOfRangeIsRefused) {
  // Both dates look in range as written, but in UTC the first is 00:30 on 1 January 10000 and the
  // second is 23:30 on the last day before year 0000.
  for (const char* due : {"9999-12-31T23:30:00.000-01:00", "0000-01-01T00:30:00.000+01:00"}) {
    auto r = alice.post("/tasks", {{"title", "Edge"}, {"listId", inbox}, {"dueAt", due}});
    EXPECT_EQ(r.status, 400) << due << ": " << r.body;
  }
}

}  // namespace
}  // namespace tuvo::test
