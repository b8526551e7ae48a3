// The focus timer and tracked time through the API: the session's life, idempotent actions,
// several devices at once, the longest session, manual entries, what goes with a deleted task or
// account, and the statistics of a month in the reader's time zone.
#include <map>
#include <thread>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

using namespace std::chrono;

// "YYYY-MM-DDTHH:MM:SS.mmmZ" back to an instant.
std::optional<sys_time<milliseconds>> instant_of(const json& text) {
  if (!text.is_string()) return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  // Requires all seven numbers, so a text that stops early, such as a bare date, gives no value.
  // %d reads decimal, so "08" and "09" are fine despite the leading zero.
  if (std::sscanf(text.get<std::string>().c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &y, &mo, &d, &h, &mi,
                  &s, &ms) != 7) {
    return std::nullopt;
  }
  // Builds the instant by adding the time of day to midnight UTC: "2024-03-05T22:40:00.000Z" is 5
  // March plus 22 hours and 40 minutes.
  return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

// Gives each test its own server, an account with its Inbox, and shortcuts that reach past the
// API. Tests can't wait for hours to pass, so backdate() edits the stored timer between two
// requests, and rows() counts what is really in the tables.
class TimeApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    inbox = list_id_named(alice, "Inbox");
  }
  // Creates a task in the Inbox and returns its id. The effort, in minutes, is what the time
  // endpoints later report as the estimate; when it isn't given the key is left out altogether.
  std::string task(const std::string& title, std::optional<int> effort = std::nullopt) {
    json body = {{"title", title}, {"listId", inbox}};
    if (effort) body["effort"] = *effort;
    return create_task(alice, body)["id"];
  }
  // Moves the running segment's start back, as if the session had begun `ago` earlier.
  void backdate(seconds ago) {
    const auto start = wire(time_point_cast<milliseconds>(system_clock::now() - ago));
    // Sets the start to now minus `ago` whatever it was, so two calls don't add up. It touches
    // every row in the table, which is fine while a test has a single timer. Only the current
    // segment changes: seconds gathered before a pause stay as they are.
    server.sql("UPDATE focus_timers SET segment_started_at = '" + start + "'");
  }
  // Meant for COUNT queries: takes the first column of the first row as a number, and at() throws
  // if the result is empty.
  long long rows(const std::string& sql) { return std::stoll(server.query(sql).at(0).at(0)); }

  // Declared before the client, whose initialiser asks it for its origin.
  TestServer server;
  HttpClient alice{server.origin()};
  std::string inbox;
};

TEST_F(TimeApi, ASessionRunsPausesResumesAndStopsIntoOneEntry) {
  const auto id = task("Write report", 30);
  auto r = alice.post("/timer/start", {{"taskId", id}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["taskId"], id);
  EXPECT_EQ(r.json["taskTitle"], "Write report");
  EXPECT_EQ(r.json["state"], "running");
  EXPECT_EQ(r.json["accumulatedSeconds"], 0);
  EXPECT_EQ(alice.get("/timer").json, r.json);
  // Starting the task that already runs must return the same session. A restart would lose the
  // time so far.
  EXPECT_EQ(alice.post("/timer/start", {{"taskId", id}}).json, r.json) << "starting again";

  backdate(seconds{125});
  const auto paused = alice.post("/timer/pause");
  EXPECT_EQ(paused.json["state"], "paused");
  // The tolerance covers the real time that passes between the requests.
  EXPECT_NEAR(paused.json["accumulatedSeconds"].get<double>(), 125, 2);
  EXPECT_EQ(alice.post("/timer/pause").json, paused.json) << "pausing again changes nothing";

  const auto resumed = alice.post("/timer/resume");
  EXPECT_EQ(resumed.json["state"], "running");
  // Resuming carries the paused seconds over and opens a new segment, so the next backdate() adds
  // 60 seconds to the earlier 125.
  EXPECT_EQ(resumed.json["accumulatedSeconds"], paused.json["accumulatedSeconds"]);
  backdate(seconds{60});
  // While it runs, the task's time lists the session without an end.
  const auto running = alice.get("/tasks/" + id + "/time").json;
  // A running session is listed but not yet added to the total, which counts finished entries.
  EXPECT_EQ(running["totalSeconds"], 0);
  ASSERT_EQ(running["entries"].size(), 1u);
  EXPECT_TRUE(running["entries"][0]["endedAt"].is_null());
  EXPECT_TRUE(alice.get("/time/stats").json["recent"][0]["endedAt"].is_null());

  const auto stopped = alice.post("/timer/stop");
  ASSERT_EQ(stopped.status, 200) << stopped.body;
  EXPECT_EQ(stopped.json["taskId"], id);
  EXPECT_EQ(stopped.json["source"], "timer");
  EXPECT_EQ(stopped.json["capped"], false);
  // 125 seconds before the pause and 60 after it make 185; the pause itself isn't counted.
  EXPECT_NEAR(stopped.json["seconds"].get<double>(), 185, 3);
  EXPECT_FALSE(stopped.json["endedAt"].is_null());
  EXPECT_TRUE(alice.get("/timer").json.is_null());
  // With no session left, a second stop returns the entry that the first one made, so a client can
  // safely retry. Pause and resume have no such entry to show and answer null.
  EXPECT_EQ(alice.post("/timer/stop").json["id"], stopped.json["id"]) << "a repeated stop";
  EXPECT_TRUE(alice.post("/timer/pause").json.is_null());
  EXPECT_TRUE(alice.post("/timer/resume").json.is_null());

  const auto time = alice.get("/tasks/" + id + "/time").json;
  EXPECT_EQ(time["totalSeconds"], stopped.json["seconds"]);
  EXPECT_EQ(time["estimateMinutes"], 30);
  ASSERT_EQ(time["entries"].size(), 1u);
  EXPECT_EQ(time["entries"][0], stopped.json);
  // Counted in the table, since two segments and a repeated stop could have left more than one row
  // behind.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM time_entries"), 1);
}

TEST_F(TimeApi, TheTimersValidatorChangesWhenAnotherDeviceActs) {
  const auto id = task("Polled");
  HttpClient laptop{server.origin()};
  laptop.login("alice@example.com");
  // A tag names the current minute too: when one ends between two reads, try the pair again.
  const auto unchanged = [&](const std::string& etag) {
    // Goes through request() because a header has to be added; the path is then written with its
    // /api prefix.
    return alice.request("GET", "/api/timer", std::nullopt, {"If-None-Match: " + etag});
  };
  HttpResult again;
  std::string etag;
  for (int attempt = 0; attempt < 3; ++attempt) {
    etag = alice.get("/timer").header("etag").value_or("");
    ASSERT_FALSE(etag.empty());
    again = unchanged(etag);
    // Stops on a 304, or when the tag is the same and the answer still isn't 304, which is a real
    // failure that another try wouldn't cure. A changed tag means the minute ended in between, so
    // the loop takes a fresh pair.
    if (again.status == 304 || again.header("etag") == etag) break;
  }
  EXPECT_EQ(again.status, 304) << "a poll that finds nothing new";
  ASSERT_EQ(laptop.post("/timer/start", {{"taskId", id}}).status, 200);
  const auto after = unchanged(etag);
  EXPECT_EQ(after.status, 200) << "the other device's start is news";
  // A new minute would also bring a 200, so the task id is what shows that the laptop's start came
  // through.
  EXPECT_EQ(after.json["taskId"], id);
}

TEST_F(TimeApi, StartingAnotherTaskEndsTheRunningSessionFirst) {
  const auto first = task("First");
  const auto second = task("Second");
  alice.post("/timer/start", {{"taskId", first}});
  // Five minutes are put on the first task, so its entry must come out near 300 seconds once the
  // second start has closed it.
  backdate(minutes{5});
  const auto r = alice.post("/timer/start", {{"taskId", second}});
  EXPECT_EQ(r.json["taskId"], second);
  const auto entries = alice.get("/tasks/" + first + "/time").json["entries"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NEAR(entries[0]["seconds"].get<double>(), 300, 2);
}

TEST_F(TimeApi, TwoDevicesStoppingAtOnceMakeOneEntry) {
  const auto id = task("Shared focus");
  HttpClient laptop{server.origin()};
  laptop.login("alice@example.com");
  laptop.client_id = "laptop";
  // Whether the two requests really overlap is up to the scheduler, so the race is run five times
  // to make a clash more likely.
  for (int round = 1; round <= 5; ++round) {
    ASSERT_EQ(alice.post("/timer/start", {{"taskId", id}}).status, 200);
    backdate(minutes{3});
    HttpResult a, b;
    // Each thread uses its own client and writes its own result, and both results are read only
    // after the joins, so the test itself has no data race.
    std::thread phone([&] { a = alice.post("/timer/stop"); });
    std::thread other([&] { b = laptop.post("/timer/stop"); });
    phone.join();
    other.join();
    ASSERT_EQ(a.status, 200) << a.body;
    ASSERT_EQ(b.status, 200) << b.body;
    EXPECT_EQ(a.json["id"], b.json["id"]) << "both devices show the same entry";
    // One new row per round. Two entries for one session would show here even if both answers
    // carried the same id.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM time_entries"), round);
  }
  EXPECT_EQ(alice.get("/time/stats").json["entryCount"], 5);
}

TEST_F(TimeApi, ASessionLeftRunningIsClosedAtTwelveHoursAndMarked) {
  const auto id = task("Forgotten overnight");
  alice.post("/timer/start", {{"taskId", id}});
  backdate(hours{13});
  // Thirteen hours exceeds the limit of twelve, and this read is enough to find the session
  // closed: no stop was ever sent.
  EXPECT_TRUE(alice.get("/timer").json.is_null());
  const auto entries = alice.get("/tasks/" + id + "/time").json["entries"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["capped"], true);
  EXPECT_EQ(entries[0]["seconds"], 12 * 3600);
  const auto started = *instant_of(entries[0]["startedAt"]);
  const auto ended = *instant_of(entries[0]["endedAt"]);
  // The end is the start plus twelve hours and not the moment the read noticed it, so the span
  // agrees with the 43200 seconds.
  EXPECT_EQ(ended - started, hours{12});
}

TEST_F(TimeApi, LogsMinutesByHand) {
  const auto id = task("Call the bank", 20);
  auto r = alice.post("/tasks/" + id + "/time", {{"minutes", 25}});
  ASSERT_EQ(r.status, 200) << r.body;
  // 25 minutes are stored as 1500 seconds, and the ten logged next bring the total to 2100.
  EXPECT_EQ(r.json["totalSeconds"], 1500);
  EXPECT_EQ(r.json["estimateMinutes"], 20);
  EXPECT_EQ(r.json["entries"][0]["source"], "manual");
  r = alice.post("/tasks/" + id + "/time",
                 {{"minutes", 10}, {"startedAt", "2024-02-01T09:00:00.000Z"}});
  EXPECT_EQ(r.json["totalSeconds"], 2100);
  // The second entry logged comes at index 1 because its start lies further back: the order goes
  // by start, newest first, not by when it was recorded.
  EXPECT_EQ(r.json["entries"][1]["startedAt"], "2024-02-01T09:00:00.000Z");
  EXPECT_EQ(r.json["entries"][1]["endedAt"], "2024-02-01T09:10:00.000Z");

  struct Bad {
    json body;
    const char* field;
  };
  // The limits lie at 0, which is already too little, and at 1441, one minute more than a day.
  // Each row names the field that the error details must point to, so a client can mark the right
  // input.
  for (const auto& bad :
       std::vector<Bad>{{{{"minutes", 0}}, "minutes"},
                        {{{"minutes", -5}}, "minutes"},
                        {{{"minutes", "ten"}}, "minutes"},
                        {json::object(), "minutes"},
                        {{{"minutes", 1441}}, "minutes"},
                        {{{"minutes", 5}, {"startedAt", "soon"}}, "startedAt"},
                        {{{"minutes", 5}, {"startedAt", "2999-01-01T00:00:00Z"}}, "startedAt"}}) {
    const auto answer = alice.post("/tasks/" + id + "/time", bad.body);
    EXPECT_EQ(answer.status, 400) << bad.body.dump();
    EXPECT_EQ(answer.json["error"]["details"]["field"], bad.field) << bad.body.dump();
  }
  // Still 2100, so the refused bodies added nothing.
  EXPECT_EQ(alice.get("/tasks/" + id + "/time").json["totalSeconds"], 2100);
}

TEST_F(TimeApi, DeletesOnlyFinishedEntriesOfItsOwn) {
  const auto id = task("Tidy up");
  const auto entry = alice.post("/tasks/" + id + "/time", {{"minutes", 5}}).json["entries"][0];
  HttpClient bob{server.origin()};
  bob.register_user("bob@example.com");
  // To another account the entry, the task's time and a start on the task look like things that
  // don't exist.
  EXPECT_EQ(bob.del("/time-entries/" + entry["id"].get<std::string>()).status, 404);
  EXPECT_EQ(bob.get("/tasks/" + id + "/time").status, 404);
  EXPECT_EQ(bob.post("/timer/start", {{"taskId", id}}).status, 404);

  const auto ok = alice.del("/time-entries/" + entry["id"].get<std::string>());
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.json["ok"], true);
  // Unlike a task, an entry deleted twice answers 404 the second time.
  EXPECT_EQ(alice.del("/time-entries/" + entry["id"].get<std::string>()).status, 404);

  alice.post("/timer/start", {{"taskId", id}});
  // The running session is listed with an id like a finished entry, but deleting it by that id is
  // a conflict; it has to be stopped first.
  const auto session = alice.get("/tasks/" + id + "/time").json["entries"][0]["id"];
  EXPECT_EQ(alice.del("/time-entries/" + session.get<std::string>()).status, 409);
}

TEST_F(TimeApi, BadStartsAreRefused) {
  EXPECT_EQ(alice.post("/timer/start", json::object()).status, 400);
  EXPECT_EQ(alice.post("/timer/start", {{"taskId", 7}}).status, 400);
  EXPECT_EQ(alice.post("/timer/start", {{"taskId", "no-such-task"}}).status, 404);
  // None of the refused starts may leave a session behind.
  EXPECT_TRUE(alice.get("/timer").json.is_null());
  HttpClient anonymous{server.origin()};
  EXPECT_EQ(anonymous.get("/timer").status, 401);
}

TEST_F(TimeApi, TimeGoesWithItsTaskAndItsAccount) {
  const auto kept = task("Kept");
  const auto gone = task("Gone");
  alice.post("/tasks/" + kept + "/time", {{"minutes", 10}});
  alice.post("/tasks/" + gone + "/time", {{"minutes", 20}});
  // Leaves a timer running on the task that is about to go, so the delete has to end the session
  // as well as remove the logged 20 minutes.
  alice.post("/timer/start", {{"taskId", gone}});
  ASSERT_EQ(alice.del("/tasks/" + gone).status, 200);
  EXPECT_TRUE(alice.get("/timer").json.is_null());
  const auto stats = alice.get("/time/stats").json;
  // Only the ten minutes of the kept task remain, 10 × 60 seconds.
  EXPECT_EQ(stats["totalSeconds"], 600);
  EXPECT_EQ(stats["trackedTaskCount"], 1);

  ASSERT_EQ(alice.post("/auth/delete-account", {{"password", "correct horse"}}).status, 200);
  // Asked directly of the database, since the account that could ask through the API is gone.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM time_entries"), 0);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM focus_timers"), 0);
}

// --- A month of statistics in Berlin -----------------------------------------------------------

// Berlin's offset east of UTC in 2024: CET (+1) until 01:00 UTC on 31 March, CEST (+2) after,
// until 01:00 UTC on 27 October.
int berlin_offset_minutes(sys_time<minutes> utc) {
  const auto spring = sys_days{2024y / March / 31} + hours{1};
  const auto autumn = sys_days{2024y / October / 27} + hours{1};
  // The summer range includes its first minute and excludes its last: 00:59 UTC on 31 March gives
  // 60, 01:00 gives 120.
  return utc >= spring && utc < autumn ? 120 : 60;
}

std::string date_of(sys_days day) {
  const year_month_day ymd{day};
  // Ten characters and the terminator fit with room to spare for a four-digit year.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return buffer;
}

// One manual entry for the month test. The task is given by title and turned into an id through
// the map, because ids exist only once the tasks are created.
struct Seeded {
  const char* task;
  const char* started_at;  // UTC
  int minutes;
};

TEST_F(TimeApi, AMonthsStatisticsInTheReadersZoneMatchAMinuteByMinuteCount) {
  // Two tasks have estimates, 60 and 20 minutes, and the third has none, so it must count in the
  // totals but stay out of the estimate comparison.
  const std::map<std::string, std::string> ids{{"Draft report", task("Draft report", 60)},
                                               {"Review budget", task("Review budget", 20)},
                                               {"Inbox zero", task("Inbox zero")}};
  const std::vector<Seeded> logged{
      {"Draft report", "2024-03-01T08:00:00.000Z", 50},   // 09:00
      {"Draft report", "2024-03-05T22:40:00.000Z", 45},   // 23:40, across midnight
      {"Review budget", "2024-03-14T23:00:00.000Z", 30},  // from midnight exactly
      {"Review budget", "2024-03-14T22:30:00.000Z", 30},  // up to midnight exactly
      {"Inbox zero", "2024-03-30T22:30:00.000Z", 120},    // 23:30 CET to 02:30 CEST
      {"Inbox zero", "2024-03-31T00:30:00.000Z", 60},     // 01:30 CET to 03:30 CEST
      {"Draft report", "2024-03-31T21:50:00.000Z", 30},   // 23:50 CEST, into April
      {"Inbox zero", "2024-02-29T22:00:00.000Z", 90},     // 23:00, into the range
  };
  for (const auto& s : logged) {
    const auto r = alice.post("/tasks/" + ids.at(s.task) + "/time",
                              {{"minutes", s.minutes}, {"startedAt", s.started_at}});
    ASSERT_EQ(r.status, 200) << r.body;
  }
  // A timer session with a pause, across midnight: 23:50–00:10, then 00:30–00:45.
  struct Span {
    const char* from;
    const char* to;
  };
  const std::vector<Span> session{{"2024-03-20T22:50:00.000Z", "2024-03-20T23:10:00.000Z"},
                                  {"2024-03-20T23:30:00.000Z", "2024-03-20T23:45:00.000Z"}};
  // Inserted directly because the manual route takes only a start and a length and can't express a
  // pause. The 2100 seconds are the two spans, 20 and 15 minutes, while start to end is 55
  // minutes; a count that used only the ends would be 20 minutes too high.
  server.sql(
      "INSERT INTO time_entries (id, owner_id, task_id, started_at, ended_at, seconds, source,"
      " capped, spans, recorded_at) SELECT 'session-1', owner_id, id, '2024-03-20T22:50:00.000Z',"
      " '2024-03-20T23:45:00.000Z', 2100, 'timer', 0, '[[\"2024-03-20T22:50:00.000Z\","
      "\"2024-03-20T23:10:00.000Z\"],[\"2024-03-20T23:30:00.000Z\",\"2024-03-20T23:45:00.000Z\"]]',"
      " '2024-03-20T23:45:00.000Z' FROM tasks WHERE id = '" +
      ids.at("Review budget") + "'");

  // Independently: every tracked minute, moved to Berlin's wall clock, counted on its date.
  std::map<std::string, long long> expected_days;
  std::map<std::string, long long> per_task;
  long long total = 0;
  // Adds an entry one minute at a time. It is slow but has no splitting logic that could share a
  // mistake with the server. An entry from 22:40 UTC on 5 March lasting 45 minutes puts 20 on the
  // 5th and 25 on the 6th.
  const auto count_minutes = [&](const std::string& task, sys_time<minutes> from, int length) {
    for (int m = 0; m < length; ++m) {
      const auto utc = from + minutes{m};
      // The offset is looked up for each minute, so an entry may cross the clock change. The one
      // from 00:30 UTC on 31 March counts 01:30 to 01:59, then goes on at 03:00.
      const auto local = utc + minutes{berlin_offset_minutes(utc)};
      expected_days[date_of(floor<days>(local))] += 60;
    }
    per_task[task] += length * 60;
    total += length * 60;
  };
  const auto utc_minutes = [](const char* text) { return floor<minutes>(*instant_of(json(text))); };
  for (const auto& s : logged) count_minutes(s.task, utc_minutes(s.started_at), s.minutes);
  for (const auto& span : session) {
    const auto from = utc_minutes(span.from);
    count_minutes("Review budget", from, int((utc_minutes(span.to) - from).count()));
  }

  auto r = alice.request("GET", "/api/time/stats?from=2024-03-01&to=2024-03-31", std::nullopt,
                         {"x-time-zone: Europe/Berlin"});
  ASSERT_EQ(r.status, 200) << r.body;
  const auto stats = json::parse(r.body);
  ASSERT_EQ(stats["days"].size(), 31u);
  for (const auto& day : stats["days"]) {
    const std::string date = day["date"];
    // operator[] yields 0 for a date that has no tracked minute, so empty days are checked too.
    // Minutes on 29 February and 1 April are in the map but aren't looked at here.
    EXPECT_EQ(day["seconds"].get<long long>(), expected_days[date]) << date;
  }
  EXPECT_EQ(stats["days"][0]["date"], "2024-03-01");
  EXPECT_EQ(stats["days"][30]["date"], "2024-03-31");
  // Checks the test's own count against a sum done by hand: 90 minutes after midnight, 60 over the
  // clock change and 10 before the next midnight, 160 in all.
  EXPECT_EQ(expected_days["2024-03-31"], (90 + 60 + 10) * 60) << "the count itself";

  // The total takes entries whole even where they stick out of the range. It is 490 minutes, 80
  // more than the days add up to: 60 fall on 29 February and 20 on 1 April.
  EXPECT_EQ(stats["totalSeconds"], total);
  // Eight logged by hand and the one inserted session.
  EXPECT_EQ(stats["entryCount"], 9);
  EXPECT_EQ(stats["trackedTaskCount"], 3);
  const auto& bias = stats["estimateBias"];
  EXPECT_EQ(bias["taskCount"], 2);
  EXPECT_EQ(bias["totalEstimateMinutes"], 80);
  const long long planned_actual = per_task["Draft report"] + per_task["Review budget"];
  EXPECT_EQ(bias["totalActualMinutes"], planned_actual / 60);
  // 125 minutes on the report and 95 on the budget make 220 against 80 planned, a ratio of 2.75.
  EXPECT_NEAR(bias["ratio"].get<double>(), double(planned_actual) / (80 * 60), 1e-9);
  ASSERT_EQ(stats["comparisons"].size(), 2u);
  // The budget took 95 minutes against 20 and the report 125 against 60, so the budget leads by
  // ratio and by difference alike, though the report has more time in total.
  EXPECT_EQ(stats["comparisons"][0]["taskTitle"], "Review budget") << "the larger skew first";
  EXPECT_EQ(stats["comparisons"][0]["actualSeconds"], per_task["Review budget"]);
  EXPECT_EQ(stats["comparisons"][1]["estimateMinutes"], 60);
  EXPECT_EQ(stats["recent"][0]["startedAt"], "2024-03-31T21:50:00.000Z") << "newest first";
}

TEST_F(TimeApi, StatisticsRangesAreChecked) {
  const auto stats = alice.get("/time/stats").json;
  EXPECT_EQ(stats["days"].size(), 30u) << "the last 30 days by default";
  EXPECT_EQ(stats["totalSeconds"], 0);
  // Null and not a ratio of zero, because nothing has been tracked that could be compared.
  EXPECT_TRUE(stats["estimateBias"].is_null());
  // In order: a day that doesn't exist, a word for a date, a range that runs backwards, one of
  // more than a year, and an offset out of bounds.
  for (const char* query : {"from=2024-02-30", "to=tomorrow", "from=2024-03-02&to=2024-03-01",
                            "from=2023-01-01&to=2024-03-01", "tzOffset=9999"}) {
    EXPECT_EQ(alice.get(std::string("/time/stats?") + query).status, 400) << query;
  }
  // A start without an end still gives a window of 30 days, not everything up to today.
  EXPECT_EQ(alice.get("/time/stats?from=2024-03-01").json["days"].size(), 30u);
}

}  // namespace
}  // namespace tuvo::test
