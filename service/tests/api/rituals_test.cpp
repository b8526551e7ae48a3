// The daily rituals: "Plan my day" proposes without writing and writes start times on commit; the
// evening review of the local day; the shutdown kept in a note whose hand-off the next plan shows.
#include <algorithm>
#include <set>

#include "task_api_helpers.hpp"

namespace tuvo::test {
namespace {

// Minutes east of UTC for a zone where it is now about 06:00, so a working day from midnight to
// midnight leaves most of the day to plan whatever time the test runs.
int morning_zone() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Time since UTC midnight cut to whole hours, so 0 to 23.
  const int hour = int(duration_cast<hours>(now - floor<days>(now)).count());
  // In C++ the remainder of a negative number is negative, hence the added 24. At 20:00 UTC, 6 -
  // 20 = -14 becomes 10, and ten hours east of 20:00 is 06:00.
  int east = ((6 - hour) % 24 + 24) % 24;
  // Zones reach no further than 14 hours east, so larger values wrap to the west: at 15:00 UTC, 15
  // becomes -9. The result stays between -9 and 14 hours.
  if (east > 14) east -= 24;
  return east * 60;
}

// A set, so that comparisons ignore the order in which the service returns tasks; repeated titles
// collapse into one.
std::set<std::string> titles_of(const json& tasks) {
  std::set<std::string> out;
  for (const auto& t : tasks) out.insert(t["title"].get<std::string>());
  return out;
}

class RitualsApi : public ::testing::Test {
 protected:
  void SetUp() override {
    alice.register_user("alice@example.com");
    east = morning_zone();
    // Two opposite signs are in use: the plan request takes minutes east of UTC, while the time
    // helpers are given the negated value. Mixing them up would shift the dates by twice the
    // offset.
    tz = -east;
    avoid_midnight({tz});
  }
  // Asks for one day with working hours from 0 to 1440 minutes, the whole local day. Without
  // commit the reply is only a proposal.
  json plan(bool commit, json extra = json::object()) {
    json body = {{"commit", commit},
                 {"horizonDays", 1},
                 {"tzOffsetMinutes", east},
                 {"workdayStartMin", 0},
                 {"workdayEndMin", 1440}};
    // Overwrites fields of the same name, so a test can replace a default as well as add to it.
    body.update(extra);
    const auto r = alice.post("/calendar/plan-day", body);
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json;
  }
  json task(const std::string& id) { return alice.get("/tasks/" + id).json; }
  TestServer server;
  HttpClient alice{server.origin()};
  int east = 0;
  int tz = 0;
};

TEST_F(RitualsApi, PlanProposesWithoutWritingAndCommitWritesTheStartTimes) {
  const auto late =
      create_task(alice, {{"title", "late"}, {"dueAt", local_instant(tz, -1, 15, 30)}});
  // Due in the last minute of the day, so it counts as today's and not as overdue at nearly any
  // hour.
  const auto due = create_task(
      alice, {{"title", "due"}, {"dueAt", local_instant(tz, 0, 23, 59)}, {"effort", 45}});
  const auto flagged = create_task(alice, {{"title", "flagged"}, {"isNextAction", true}});
  // Has neither a date nor the next-action flag, so it must turn up in none of the three groups.
  create_task(alice, {{"title", "someday"}});
  // Due today but completed before planning, so the plan must leave it out.
  const auto done = create_task(alice, {{"title", "done"}, {"dueAt", local_instant(tz, 0, 12, 0)}});
  ASSERT_EQ(alice.post("/tasks/" + done["id"].get<std::string>() + "/complete").status, 200);
  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  const auto bobs = create_task(bob, {{"title", "bob's"}, {"isNextAction", true}});

  const auto proposed = plan(false);
  EXPECT_TRUE(proposed["handoff"].is_null());
  EXPECT_EQ(titles_of(proposed["candidates"]["overdue"]), (std::set<std::string>{"late"}));
  EXPECT_EQ(titles_of(proposed["candidates"]["today"]), (std::set<std::string>{"due"}));
  EXPECT_EQ(titles_of(proposed["candidates"]["nextActions"]), (std::set<std::string>{"flagged"}));
  const auto& p = proposed["plan"];
  ASSERT_EQ(p["placements"].size(), 3u) << p.dump();
  EXPECT_EQ(p["placedCount"], 3);
  // The two counts separate proposed blocks from written ones: 3 and 0 here, 0 and 3 after the
  // commit.
  EXPECT_EQ(p["committedCount"], 0);
  // At about 06:00 some 18 hours remain before midnight, which leaves ample room above 480
  // minutes.
  EXPECT_GT(p["freeMinutes"].get<int>(), 8 * 60);
  for (const auto& placement : p["placements"]) {
    EXPECT_FALSE(placement["committed"].get<bool>());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(placement["whenLabel"].get<std::string>().rfind("Today · ", 0), 0u);
  }
  // Looked up by task id, since the order of the placements is not assumed.
  const auto due_block = std::find_if(p["placements"].begin(), p["placements"].end(),
                                      [&](const json& x) { return x["taskId"] == due["id"]; });
  ASSERT_NE(due_block, p["placements"].end());
  // The block takes its length from the task's effort of 45.
  EXPECT_EQ((*due_block)["durationMinutes"], 45);
  for (const auto& t : {late, due, flagged}) {
    EXPECT_TRUE(task(t["id"])["startAt"].is_null()) << "a proposal writes nothing";
  }

  // The request does not refer to the earlier proposal; the service plans afresh and this time
  // saves.
  const auto committed = plan(true);
  EXPECT_EQ(committed["plan"]["committedCount"], 3);
  EXPECT_EQ(committed["plan"]["placedCount"], 0);
  for (const auto& placement : committed["plan"]["placements"]) {
    EXPECT_TRUE(placement["committed"].get<bool>());
    // The time in the reply must be the very one stored on the task.
    EXPECT_EQ(task(placement["taskId"])["startAt"], placement["start"]);
  }
  EXPECT_TRUE(bob.get("/tasks/" + bobs["id"].get<std::string>()).json["startAt"].is_null());

  const auto again = plan(true);
  // committedCount counts new writes only. The three blocks are still listed and marked committed,
  // but their start times were set by the previous call.
  EXPECT_EQ(again["plan"]["committedCount"], 0) << "nothing is scheduled twice";
  ASSERT_EQ(again["plan"]["placements"].size(), 3u);
  for (const auto& placement : again["plan"]["placements"]) {
    EXPECT_TRUE(placement["committed"].get<bool>());
    EXPECT_EQ(placement["reasons"], json::array({"Already scheduled"}));
  }
}

TEST_F(RitualsApi, PlanOnlyForTheContextsAskedFor) {
  create_task(alice, {{"title", "call"}, {"isNextAction", true}, {"contextTags", {"@phone"}}});
  create_task(alice, {{"title", "write"}, {"isNextAction", true}});
  // The tag is stored as "@phone" and asked for as "@Phone", so contexts match without regard to
  // case. The untagged task drops out.
  const auto p = plan(false, {{"contexts", {"@Phone"}}});
  EXPECT_EQ(titles_of(p["candidates"]["nextActions"]), (std::set<std::string>{"call"}));
}

TEST_F(RitualsApi, BadPlanRequestsAreRefused) {
  // Values just outside a range, wrong types, and a working day that ends when it starts. 1441 is
  // one minute past the 1440 that plan() sends successfully.
  const json bodies[] = {
      {{"horizonDays", 0}},      {{"horizonDays", 8}},
      {{"horizonDays", "1"}},    {{"tzOffsetMinutes", 900}},
      {{"commit", "yes"}},       {{"contexts", "@phone"}},
      {{"contexts", {1}}},       {{"workdayStartMin", 600}, {"workdayEndMin", 600}},
      {{"workdayEndMin", 1441}},
  };
  for (const auto& body : bodies) {
    const auto r = alice.post("/calendar/plan-day", body);
    EXPECT_EQ(r.status, 400) << body.dump();
    EXPECT_EQ(r.error_code(), "INVALID_FIELD") << body.dump();
  }
  EXPECT_EQ(alice.post("/calendar/plan-day").status, 200) << "no body: a proposal for today";
}

TEST_F(RitualsApi, TheReviewShowsTheLocalDaysDoneAndSlippedTasks) {
  // Etc/GMT names carry the reverse sign: ten hours east is "Etc/GMT-10", nine hours west is
  // "Etc/GMT+9".
  const std::vector<std::string> zone{"x-time-zone: Etc/GMT" + std::string(east > 0 ? "-" : "+") +
                                      std::to_string(std::abs(east / 60))};
  // 01:00 has already passed in a zone where it is about 06:00, so the task has slipped today.
  create_task(alice, {{"title", "slipped"}, {"dueAt", local_instant(tz, 0, 1, 0)}});
  // A start time alone is enough to count as slipped; no due date is needed.
  create_task(alice, {{"title", "started"}, {"startAt", local_instant(tz, 0, 2, 0)}});
  create_task(alice, {{"title", "tomorrow"}, {"dueAt", local_instant(tz, 1, 1, 0)}});
  // Has no date at all, so it is placed in the day by when it was completed.
  const auto done = create_task(alice, {{"title", "done"}});
  ASSERT_EQ(alice.post("/tasks/" + done["id"].get<std::string>() + "/complete").status, 200);

  const auto r = alice.request("GET", "/api/calendar/shutdown", std::nullopt, zone);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["counts"], (json{{"completed", 1}, {"slipped", 2}}));
  EXPECT_EQ(titles_of(r.json["completed"]), (std::set<std::string>{"done"}));
  EXPECT_EQ(titles_of(r.json["slipped"]), (std::set<std::string>{"slipped", "started"}));
  EXPECT_FALSE(r.json["journalPrompt"].get<std::string>().empty());

  const auto other_day = alice.get("/calendar/shutdown?date=2026-01-05");
  ASSERT_EQ(other_day.status, 200);
  EXPECT_EQ(other_day.json["date"], "2026-01-05");
  EXPECT_EQ(other_day.json["counts"], (json{{"completed", 0}, {"slipped", 0}}));
  // Well formed, but February has no 30th: the date is checked against the calendar, not just for
  // its shape.
  EXPECT_EQ(alice.get("/calendar/shutdown?date=2026-02-30").status, 400);
  EXPECT_EQ(alice.get("/calendar/shutdown?date=tomorrow").status, 400);
}

TEST_F(RitualsApi, TheShutdownIsKeptInANoteAndItsHandoffOpensTheNextPlan) {
  plan(false);  // the zone the client reports, which the shutdown then uses
  // The asterisks are there to see whether the title is escaped in the Markdown note, and the
  // early due time makes the task slip.
  create_task(alice, {{"title", "Pay *rent*"}, {"dueAt", local_instant(tz, 0, 1, 0)}});
  // The first save of the day makes the note, visible in the vault.
  auto r = alice.post("/calendar/shutdown/note",
                      {{"journal", "  Shipped it  "}, {"handoff", "Start with the invoice"}});
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string note_id = r.json["id"];
  EXPECT_EQ(r.json["title"].get<std::string>().rfind("Shutdown · ", 0), 0u);
  EXPECT_EQ(r.json["folder"], "Journal");
  EXPECT_EQ(r.json["contextTags"], json::array({"shutdown"}));
  const std::string content = r.json["content"];
  // The line break right after the text shows that the trailing spaces were trimmed, as were the
  // leading ones.
  EXPECT_NE(content.find("**Journal:** Shipped it\n"), std::string::npos) << content;
  EXPECT_NE(content.find("Start with the invoice"), std::string::npos);
  // In the C++ literal "\\*" is one backslash and an asterisk, the Markdown escape.
  EXPECT_NE(content.find("- [ ] Pay \\*rent\\*"), std::string::npos) << "the slipped task";
  const auto vault = alice.get("/notes");
  ASSERT_EQ(vault.json.size(), 1u);
  EXPECT_EQ(vault.json[0]["id"], note_id);
  EXPECT_EQ(plan(false)["handoff"], "Start with the invoice");

  // A later save the same day adds to the same note; an empty one changes nothing and keeps the
  // hand-off.
  r = alice.post("/calendar/shutdown/note", {{"journal", "One more thing"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["id"], note_id);
  // The second journal text is appended under its own label and does not replace the first.
  EXPECT_NE(r.json["content"].get<std::string>().find("**Later:** One more thing"),
            std::string::npos);
  r = alice.post("/calendar/shutdown/note", json::object());
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.json["id"], note_id);
  EXPECT_EQ(plan(false)["handoff"], "Start with the invoice");

  // The note deleted, the next save makes a new one.
  ASSERT_EQ(alice.del("/notes/" + note_id).status, 200);
  r = alice.post("/calendar/shutdown/note", {{"handoff", "Tidy up"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_NE(r.json["id"], note_id);
  // The hand-off now comes from the new note; the deleted note's text must not linger.
  EXPECT_EQ(plan(false)["handoff"], "Tidy up");

  HttpClient bob(server.origin());
  bob.register_user("bob@example.com");
  // Hand-offs belong to an account, so Bob's plan on the same server shows none.
  EXPECT_TRUE(bob.post("/calendar/plan-day", json::object()).json["handoff"].is_null());
}

TEST_F(RitualsApi, BadShutdownNotesAreRefused) {
  // A journal that is not text, a hand-off of 4001 characters, a thirteenth month, and a date sent
  // as a number.
  const json bodies[] = {{{"journal", 5}},
                         {{"handoff", std::string(4001, 'x')}},
                         {{"date", "2026-13-01"}},
                         {{"date", 20260101}}};
  for (const auto& body : bodies) {
    EXPECT_EQ(alice.post("/calendar/shutdown/note", body).status, 400) << body.dump();
  }
  EXPECT_TRUE(alice.get("/notes").json.empty()) << "nothing was kept";
  // A date alone is enough to make a note, even without journal or hand-off, and the title carries
  // the requested day rather than today.
  const auto dated = alice.post("/calendar/shutdown/note", {{"date", "2026-01-05"}});
  ASSERT_EQ(dated.status, 200);
  EXPECT_EQ(dated.json["title"], "Shutdown · 2026-01-05");
}

TEST_F(RitualsApi, NeedsASession) {
  HttpClient anonymous(server.origin());
  EXPECT_EQ(anonymous.get("/calendar/shutdown").status, 401);
}

}  // namespace
}  // namespace tuvo::test
