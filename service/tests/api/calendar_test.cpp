// The calendar area: settings with a published feed, the feed's events in a window, the gap
// plan around them, and fetching feed addresses safely.
#include <chrono>
#include <cstdio>
#include <thread>

#include "support/feed_server.hpp"
#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// The feed is built so that each rule of expansion shows. The standup repeats on Tuesdays at 10:00
// Berlin time from 3 March 2026, EXDATE takes out 17 March, and the RECURRENCE-ID event replaces
// 24 March with Wednesday 25 March at 14:00. The offsite is an all-day event whose DTEND, 6 March,
// is exclusive, so it covers 5 March alone. The expected lists and counts in the tests below
// depend on these dates.
const std::string kTeamFeed =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tuvo tests//EN\r\nX-WR-CALNAME:Team\r\n"
    "BEGIN:VEVENT\r\nUID:standup\r\nDTSTART;TZID=Europe/Berlin:20260303T100000\r\n"
    "DTEND;TZID=Europe/Berlin:20260303T103000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n"
    "EXDATE;TZID=Europe/Berlin:20260317T100000\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:standup\r\nRECURRENCE-ID;TZID=Europe/Berlin:20260324T100000\r\n"
    "DTSTART;TZID=Europe/Berlin:20260325T140000\r\nDTEND;TZID=Europe/Berlin:20260325T143000\r\n"
    "SUMMARY:Standup (moved)\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:offsite\r\nDTSTART;VALUE=DATE:20260305\r\nDTEND;VALUE=DATE:20260306\r\n"
    "SUMMARY:Offsite\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// Answers the "events" array for one window, with the viewer's zone sent in the x-time-zone
// header. Unlike the get() and put() calls in these tests, request() is given the path with its
// /api prefix. The status check is an EXPECT because an ASSERT can't be used in a function that
// returns a value.
json events(HttpClient& client, const std::string& from, const std::string& to,
            const std::string& zone) {
  auto r = client.request("GET", "/api/calendar/events?from=" + from + "&to=" + to, std::nullopt,
                          {"x-time-zone: " + zone});
  EXPECT_EQ(r.status, 200) << r.body;
  return r.json["events"];
}

// The day after today in UTC, as "YYYYMMDD" and "YYYY-MM-DD".
std::pair<std::string, std::string> tomorrow_utc() {
  // Flooring to whole days gives today's midnight in UTC, so the result doesn't depend on the
  // machine's own time zone.
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) +
                   std::chrono::days{1};
  const std::chrono::year_month_day ymd{day};
  // Sixteen bytes leave room for the 8 or 10 characters and the closing NUL.
  char compact[16];
  char dashed[16];
  std::snprintf(compact, sizeof compact, "%04d%02u%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  std::snprintf(dashed, sizeof dashed, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return {compact, dashed};
}

// A service that may read feeds from this machine, as the tests serve them.
class CalendarFeedApi : public ::testing::Test {
 protected:
  // The members are already built when SetUp runs, so the service can take the registration.
  void SetUp() override { alice.register_user("alice@example.com"); }
  // The order of these members matters: alice needs the server's origin, and destruction runs in
  // reverse, so the feed server is still there while the service shuts down.
  FeedServer feeds;
  // Loopback feeds have to be switched on for the local feed server to be readable. The one-second
  // refresh lets a test see a copy go stale without a long wait.
  TestServer server{with_args({"--feeds-allow-loopback", "on", "--feed-refresh", "1"})};
  HttpClient alice{server.origin()};
};

// The working day is counted in minutes from midnight: 540 is 09:00 and 1080 is 18:00.
TEST_F(CalendarFeedApi, SettingsStartAtTheDefaultWorkingDay) {
  auto r = alice.get("/calendar/prefs");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.json, json({{"calendarFeedUrl", nullptr},
                          {"workdayStartMin", 540},
                          {"workdayEndMin", 1080},
                          {"tzOffsetMinutes", 0},
                          {"hasFeed", false}}));
  // Without a feed the events read still succeeds, with an empty array and not an error.
  EXPECT_EQ(events(alice, "2026-03-01T00:00:00Z", "2026-03-08T00:00:00Z", "UTC"), json::array());
}

TEST_F(CalendarFeedApi, ASavedFeedIsExpandedIntoTheAskedWindowInTheViewersZone) {
  feeds.serve("/team.ics", kTeamFeed);
  auto saved = alice.put("/calendar/prefs", {{"calendarFeedUrl", feeds.url("/team.ics")},
                                             {"workdayStartMin", 480},
                                             {"workdayEndMin", 1020},
                                             {"tzOffsetMinutes", 60}});
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(saved.json["calendarFeedUrl"], feeds.url("/team.ics"));
  EXPECT_EQ(saved.json["hasFeed"], true);
  EXPECT_EQ(saved.json["workdayStartMin"], 480);

  // Berlin: March before and after the clocks change on the 29th.
  const auto berlin =
      events(alice, "2026-03-01T00:00:00.000Z", "2026-04-01T00:00:00.000Z", "Europe/Berlin");
  // Title, start and end are joined into one string per event, so a single comparison covers the
  // times, the order and any missing or extra occurrence.
  std::vector<std::string> seen;
  for (const auto& e : berlin) {
    seen.push_back(e["title"].get<std::string>() + " " + e["start"].get<std::string>() + " " +
                   e["end"].get<std::string>());
    // The name comes from the feed's X-WR-CALNAME line.
    EXPECT_EQ(e["calendarName"], "Team");
    EXPECT_TRUE(e["color"].is_null());
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(e["linkId"].get<std::string>().rfind("feed:", 0), 0u);
  }
  // Berlin is at UTC+1 until 29 March and at UTC+2 after it, so the 10:00 standup is 09:00Z on 3
  // and 10 March but 08:00Z on 31 March. The 17th is missing because of EXDATE, and the 24th
  // appears only as its moved form, 14:00 local or 13:00Z on the 25th. The offsite runs between
  // Berlin midnights, which are 23:00Z on the day before.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Standup 2026-03-03T09:00:00.000Z 2026-03-03T09:30:00.000Z",
                      "Offsite 2026-03-04T23:00:00.000Z 2026-03-05T23:00:00.000Z",
                      "Standup 2026-03-10T09:00:00.000Z 2026-03-10T09:30:00.000Z",
                      "Standup (moved) 2026-03-25T13:00:00.000Z 2026-03-25T13:30:00.000Z",
                      "Standup 2026-03-31T08:00:00.000Z 2026-03-31T08:30:00.000Z",
                  }));
  // Events come in order of start, which puts the offsite at index 1.
  EXPECT_EQ(berlin[1]["allDay"], true);

  // West of UTC the all-day event begins at New York's midnight.
  const auto ny =
      events(alice, "2026-03-05T05:00:00.000Z", "2026-03-06T05:00:00.000Z", "America/New_York");
  // The window is exactly 5 March in New York, which is at UTC-5 then. That week's standup was on
  // the 3rd, so only the offsite is left.
  ASSERT_EQ(ny.size(), 1u);
  EXPECT_EQ(ny[0]["start"], "2026-03-05T05:00:00.000Z");
  EXPECT_EQ(ny[0]["end"], "2026-03-06T05:00:00.000Z");
  EXPECT_EQ(feeds.hits("/team.ics"), 1) << "reads use the copy read on saving";
}

TEST_F(CalendarFeedApi, AStaleCopyIsRefreshedInTheBackgroundWithItsValidators) {
  feeds.serve("/team.ics", kTeamFeed, with_etag("\"v1\""));
  ASSERT_EQ(alice.put("/calendar/prefs", {{"calendarFeedUrl", feeds.url("/team.ics")}}).status,
            200);
  // Saving the same address again reads nothing.
  ASSERT_EQ(alice.put("/calendar/prefs", {{"calendarFeedUrl", feeds.url("/team.ics")}}).status,
            200);
  EXPECT_EQ(feeds.hits("/team.ics"), 1);
  // Once the copy is older than the refresh interval (1 s here), a read starts a refresh and
  // answers from the copy without waiting for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The loop has to keep reading events, since it is a read that starts the refresh; sleeping
  // alone would never bring the second hit.
  while (feeds.hits("/team.ics") < 2 && std::chrono::steady_clock::now() < deadline) {
    const auto e = events(alice, "2026-03-01T00:00:00Z", "2026-03-08T00:00:00Z", "Europe/Berlin");
    // The standup on the 3rd and the offsite on the 5th must be in each answer, also while a
    // refresh is under way.
    EXPECT_EQ(e.size(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // At least two, because another refresh may have started by the time the count is read.
  ASSERT_GE(feeds.hits("/team.ics"), 2);
  // The ETag of the first answer comes back as If-None-Match, which lets a feed server answer that
  // nothing changed.
  EXPECT_EQ(feeds.last_if_none_match("/team.ics"), "\"v1\"");
}

// The odd path segment serves as a marker: the test looks for it in the stored settings, in the
// key of the stored copy and in the log, and must find it in none of them.
TEST_F(CalendarFeedApi, TheAddressIsStoredSealedAndNeverLogged) {
  feeds.serve("/private-5f3c9a/basic.ics", kTeamFeed);
  ASSERT_EQ(
      alice.put("/calendar/prefs", {{"calendarFeedUrl", feeds.url("/private-5f3c9a/basic.ics")}})
          .status,
      200);
  const auto rows = server.query("SELECT feed_url_sealed FROM calendar_prefs");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].find("private-5f3c9a"), std::string::npos);
  // The stored copy is looked up by a digest, so this column must not show the address either.
  const auto copies = server.query("SELECT feed_digest FROM calendar_feed_copies");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0][0].find("private-5f3c9a"), std::string::npos);
  EXPECT_EQ(server.log().find("private-5f3c9a"), std::string::npos);

  // Another account sees none of it.
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  EXPECT_TRUE(bob.get("/calendar/prefs").json["calendarFeedUrl"].is_null());
  EXPECT_EQ(events(bob, "2026-03-01T00:00:00Z", "2026-03-08T00:00:00Z", "UTC"), json::array());
}

// What matters is the kind of failure. A page that isn't a calendar and a 404 refuse the address
// with 400, while a 503 may pass, so that address is saved and the trouble is reported later, in
// the plan's note.
TEST_F(CalendarFeedApi, FeedsThatAreNotCalendarsAreRefusedAndUnreachableOnesKept) {
  feeds.serve("/page", "<html>Sign in</html>");
  feeds.answer("/missing", status_only(404));
  feeds.answer("/down", status_only(503));
  for (const char* path : {"/page", "/missing"}) {
    auto r = alice.put("/calendar/prefs", {{"calendarFeedUrl", feeds.url(path)}});
    EXPECT_EQ(r.status, 400) << path;
    EXPECT_EQ(r.error_code(), "INVALID_FEED_URL") << path;
  }
  // A refused address must leave the settings as they were, here without a feed.
  EXPECT_FALSE(alice.get("/calendar/prefs").json["hasFeed"].get<bool>());

  auto kept = alice.put("/calendar/prefs", {{"calendarFeedUrl", feeds.url("/down")}});
  ASSERT_EQ(kept.status, 200) << kept.body;
  EXPECT_TRUE(kept.json["hasFeed"].get<bool>());
  // The plan still answers 200 when the feed can't be read; only the note tells the user that its
  // events are missing.
  auto plan = alice.post("/calendar/plan", {{"horizonDays", 1}, {"tzOffsetMinutes", 0}});
  ASSERT_EQ(plan.status, 200) << plan.body;
  EXPECT_NE(plan.json["note"].get<std::string>().find("Couldn't read your calendar feed"),
            std::string::npos)
      << plan.json["note"];

  // A blank address removes the feed.
  auto removed = alice.put("/calendar/prefs", {{"calendarFeedUrl", "   "}});
  EXPECT_TRUE(removed.json["calendarFeedUrl"].is_null());
  EXPECT_FALSE(removed.json["hasFeed"].get<bool>());
}

TEST_F(CalendarFeedApi, ThePlanWorksAroundFeedEventsAndScheduledTasks) {
  // The plan looks ahead from the current time, so the meeting and the scheduled task are dated
  // relative to the clock. Tomorrow is used because it is a whole day, whatever the time is now.
  const auto [compact, dashed] = tomorrow_utc();
  feeds.serve("/busy.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tuvo tests//EN\r\n"
              "BEGIN:VEVENT\r\nUID:m\r\nDTSTART:" +
                  compact + "T100000Z\r\nDTEND:" + compact +
                  "T110000Z\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ASSERT_EQ(alice
                .put("/calendar/prefs", {{"calendarFeedUrl", feeds.url("/busy.ics")},
                                         {"workdayStartMin", 540},
                                         {"workdayEndMin", 1020}})
                .status,
            200);
  const auto inbox = list_id_named(alice, "Inbox");
  // An effort of 60 minutes from 14:00 makes this task block 14:00 to 15:00.
  create_task(alice, {{"title", "Scheduled"},
                      {"listId", inbox},
                      {"startAt", dashed + "T14:00:00.000Z"},
                      {"effort", 60}});
  // With no start time, this task is the one the plan can offer for a gap.
  create_task(alice, {{"title", "Write report"}, {"listId", inbox}, {"effort", 45}});

  // request() is used in place of post() so that the zone header can be sent, which means the
  // content type and client id are given by hand. Weekends are included because tomorrow may be a
  // Saturday or Sunday.
  auto r = alice.request(
      "POST", "/api/calendar/plan",
      json({{"horizonDays", 2}, {"includeWeekends", true}, {"tzOffsetMinutes", 0}}).dump(),
      {"content-type: application/json", "x-client-id: api-tests", "x-time-zone: UTC"});
  ASSERT_EQ(r.status, 200) << r.body;
  std::vector<std::string> tomorrow;
  for (const auto& gap : r.json["gaps"]) {
    // Gaps on other days are skipped, since what is left of today depends on when the test runs.
    if (gap["start"].get<std::string>().rfind(dashed, 0) == 0) {
      const auto label = gap["label"].get<std::string>();
      // The time range is the part of the label after its last space.
      tomorrow.push_back(label.substr(label.rfind(' ') + 1));
    }
  }
  // The working day of 09:00 to 17:00, less the meeting at 10:00 to 11:00 and the task at 14:00 to
  // 15:00, leaves these three gaps.
  EXPECT_EQ(tomorrow, (std::vector<std::string>{"09:00–10:00", "11:00–14:00", "15:00–17:00"}));
  EXPECT_GE(r.json["busyCount"].get<int>(), 2);
  // The first gap may be today's or tomorrow's. Either way it holds just the unscheduled task, not
  // the one that already has its time.
  const auto& first = r.json["gaps"][0]["tasks"];
  ASSERT_EQ(first.size(), 1u) << r.body;
  EXPECT_EQ(first[0]["title"], "Write report");
  EXPECT_EQ(first[0]["listName"], "Inbox");
  EXPECT_TRUE(first[0]["reasons"].is_array());
  EXPECT_TRUE(first[0]["score"].is_number());
  // A feed that was read leaves no note, in contrast to the unreachable one above.
  EXPECT_FALSE(r.json.contains("note"));
}

// The default service: feeds on this machine are off limits.
class CalendarApi : public ::testing::Test {
 protected:
  void SetUp() override { alice.register_user("alice@example.com"); }
  FeedServer feeds;
  // Started without extra arguments, so the loopback permission of the other fixture is absent.
  TestServer server;
  HttpClient alice{server.origin()};
};

TEST_F(CalendarApi, FeedAddressesIntoLocalOrPrivateNetworksAreRefused) {
  // The feed is really served, so a refusal can't come from an empty address, and the hit count at
  // the end shows that nothing was fetched before refusing.
  feeds.serve("/team.ics", kTeamFeed);
  const std::string port = std::to_string(feeds.port());
  for (const std::string& url :
       {feeds.url("/team.ics"), "http://localhost:" + port + "/team.ics",
        "http://2130706433:" + port + "/team.ics", "http://[::1]:" + port + "/team.ics",
        std::string("http://169.254.169.254/latest/meta-data/"),
        std::string("http://10.0.0.8/calendar.ics"), std::string("ftp://example.com/a.ics"),
        std::string("file:///etc/passwd")}) {
    auto r = alice.put("/calendar/prefs", {{"calendarFeedUrl", url}});
    EXPECT_EQ(r.status, 400) << url << " " << r.body;
    EXPECT_EQ(r.error_code(), "INVALID_FEED_URL") << url;
  }
  EXPECT_EQ(feeds.hits("/team.ics"), 0);
  EXPECT_FALSE(alice.get("/calendar/prefs").json["hasFeed"].get<bool>());
}

TEST_F(CalendarApi, BadInputIsAnsweredClearly) {
  // The field is the one the error must name in its details, so that a form can mark the right
  // input.
  struct Case {
    json body;
    const char* field;
  };
  // The cases sit at or past the limits: a day that ends when it starts is blamed on its end, 1441
  // is one more than the 1440 minutes of a day, and 900 minutes would be an offset of 15 hours.
  // The other two have the wrong JSON type.
  for (const auto& c : {Case{{{"workdayStartMin", 600}, {"workdayEndMin", 600}}, "workdayEndMin"},
                        Case{{{"workdayStartMin", -1}}, "workdayStartMin"},
                        Case{{{"workdayEndMin", 1441}}, "workdayEndMin"},
                        Case{{{"workdayStartMin", "09:00"}}, "workdayStartMin"},
                        Case{{{"tzOffsetMinutes", 900}}, "tzOffsetMinutes"},
                        Case{{{"calendarFeedUrl", 7}}, "calendarFeedUrl"}}) {
    auto r = alice.put("/calendar/prefs", c.body);
    EXPECT_EQ(r.status, 400) << c.body.dump();
    EXPECT_EQ(r.json["error"]["details"]["field"], c.field) << c.body.dump();
  }
  // In turn: no bounds, one bound, unreadable times, an end before the start, and a window of 14
  // months.
  for (const char* query : {"", "?from=2026-03-01T00:00:00Z", "?from=x&to=y",
                            "?from=2026-03-08T00:00:00Z&to=2026-03-01T00:00:00Z",
                            "?from=2026-01-01T00:00:00Z&to=2027-03-01T00:00:00Z"}) {
    EXPECT_EQ(alice.get(std::string("/calendar/events") + query).status, 400) << query;
  }
  EXPECT_EQ(alice.post("/calendar/plan", {{"horizonDays", 0}}).status, 400);
  // A number sent as text is refused, not converted.
  EXPECT_EQ(alice.post("/calendar/plan", {{"perGap", "3"}}).status, 400);
}

TEST_F(CalendarApi, FeaturesAnAccountDoesNotHaveYetReadEmpty) {
  EXPECT_EQ(alice.get("/calendar/accounts").json, json({{"accounts", json::array()}}));
  EXPECT_EQ(alice.get("/calendar/providers").json,
            json({{"google", false}, {"microsoft", false}, {"apple", false}}));
  EXPECT_EQ(alice.get("/calendar/blocks").json, json::array());
  EXPECT_EQ(alice.get("/calendar/ideal-week/templates").json, json::array());
  // A client that never registered has no session, so even reading the settings answers 401.
  HttpClient anonymous(server.origin());
  EXPECT_EQ(anonymous.get("/calendar/prefs").status, 401);
}

}  // namespace
}  // namespace tuvo::test
