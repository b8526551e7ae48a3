// The next-actions queue: scores and their reasons, the fixed order of ties, which tasks count,
// and the recommender's time and context fit.
#include "domain/focus_ranking.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using namespace std::chrono;

// The result is dereferenced without a check, so the text has to be an instant that parseInstant
// accepts.
Instant at(const char* text) { return *parseInstant(text); }

// Wednesday 2024-05-15, 10:00 in UTC (morning).
const Instant kNow = at("2024-05-15T10:00:00.000Z");
const Zone kUtc = Zone::utc();

// A neutral task: no due date, list, effort or flag is set, so a row's score comes from what that
// row changes. One hour of age is too short to earn an "Open" reason, as the first row's 0 shows.
FocusFacts task(std::string id) {
  FocusFacts f;
  f.id = std::move(id);
  f.createdAt = kNow - hours{1};
  return f;
}

struct ScoreCase {
  const char* why;
  FocusFacts facts;
  double score;
  std::vector<std::string> reasons;
};

// Takes the facts by value and edits that copy, so a changed task can be built in the middle of an
// initialiser list.
FocusFacts with(FocusFacts f, auto&& change) {
  change(f);
  return f;
}

class FocusScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(FocusScore, AddsUpItsReasons) {
  const auto& c = GetParam();
  const auto queue = rankQueue({c.facts}, {}, kUtc, kNow, 10);
  // Has to be an ASSERT: the checks after it index tasks[0], which does not exist in an empty
  // queue.
  ASSERT_EQ(queue.tasks.size(), 1u) << c.why;
  EXPECT_EQ(queue.tasks[0].score, c.score) << c.why;
  EXPECT_EQ(queue.tasks[0].reasons, c.reasons) << c.why;
}

// Lateness counts calendar days, not spans of 24 hours: from 12 May 23:59 to 15 May 10:00 is under
// two and a half days, yet reads as 3. The two overdue rows fit 60 points plus 4 a day for at most
// ten days: 60 + 3 * 4 = 72, and 60 + 10 * 4 = 100 for 44 days. The points stop there while the
// text goes on counting.
INSTANTIATE_TEST_SUITE_P(
    Table, FocusScore,
    ::testing::Values(
        ScoreCase{"nothing special", task("a"), 0, {}},
        ScoreCase{"overdue by three calendar days",
                  with(task("a"), [](auto& f) { f.dueAt = at("2024-05-12T23:59:00.000Z"); }),
                  72,
                  {"Overdue by 3 days"}},
        ScoreCase{"overdue points stop growing after ten days",
                  with(task("a"), [](auto& f) { f.dueAt = at("2024-04-01T12:00:00.000Z"); }),
                  100,
                  {"Overdue by 44 days"}},
        ScoreCase{"due earlier today is still today",
                  with(task("a"), [](auto& f) { f.dueAt = at("2024-05-15T08:00:00.000Z"); }),
                  55,
                  {"Due today"}},
        ScoreCase{"due in four days, high priority, flagged",
                  with(task("a"),
                       [](auto& f) {
                         f.dueAt = at("2024-05-19T12:00:00.000Z");
                         f.priority = 3;
                         f.isNextAction = true;
                       }),
                  88,
                  {"Due in 4 days", "High priority", "Next action"}},
        ScoreCase{"a start after today holds a task back",
                  with(task("a"),
                       [](auto& f) {
                         // Scores are not held at zero: this row totals -15, and the task still
                         // stays in the queue.
                         f.startAt = at("2024-05-20T09:00:00.000Z");
                         f.priority = 1;
                       }),
                  -15,
                  {"Low priority", "Scheduled for later"}},
        ScoreCase{"quick, in its best time of day, open for three weeks",
                  with(task("a"),
                       [](auto& f) {
                         // Four reasons add up: a short effort, a best time that matches the
                         // morning of kNow, a start on today's date although its hour has passed,
                         // and 21 days of age, read as 3 weeks.
                         f.effort = 10;
                         f.bestTime = "morning";
                         f.startAt = at("2024-05-15T07:00:00.000Z");
                         f.createdAt = kNow - days{21};
                       }),
                  29,
                  {"Starts today", "Quick win", "Suits the morning", "Open 3 weeks"}},
        ScoreCase{"an evening task in the morning gets nothing for it",
                  with(task("a"), [](auto& f) { f.bestTime = "evening"; }),
                  0,
                  {}}));

TEST(FocusQueue, TheDayIsTheReadersDay) {
  // 23:30 UTC on the 15th is already the 16th in Berlin (UTC+2), so a task due on the 15th
  // there is overdue by a day.
  const auto berlin = *Zone::named("Europe/Berlin");
  const auto f = with(task("a"), [](auto& f) { f.dueAt = at("2024-05-15T12:00:00.000Z"); });
  const auto late = at("2024-05-15T23:30:00.000Z");
  EXPECT_EQ(rankQueue({f}, {}, berlin, late, 1).tasks[0].reasons,
            std::vector<std::string>{"Overdue by 1 day"});
  // The same task at the same moment, but in UTC it is still the 15th. The due hour of 12:00 is
  // long past at 23:30 and does not make it overdue, because days are compared, not hours.
  EXPECT_EQ(rankQueue({f}, {}, kUtc, late, 1).tasks[0].reasons,
            std::vector<std::string>{"Due today"});
}

// A ranked task carries its index into the vector that was ranked, so tasks has to be that same
// vector in the same order.
std::vector<std::string> ids(const std::vector<FocusFacts>& tasks,
                             const std::vector<RankedTask>& ranked) {
  std::vector<std::string> out;
  for (const auto& r : ranked) out.push_back(tasks[r.index].id);
  return out;
}

TEST(FocusQueue, TiesAlwaysFallTheSameWay) {
  // Work due today leads, the sooner hour first, and no-due follows on its high priority. Among
  // the rest position 1 comes before 2, then the earlier creation puts older first, and b-same
  // precedes earlier-pos by id alone, since their other facts are equal.
  const std::vector<FocusFacts> tasks{
      with(task("no-due"), [](auto& f) { f.priority = 3; }),
      with(task("later-pos"), [](auto& f) { f.position = 2; }),
      with(task("earlier-pos"), [](auto& f) { f.position = 1; }),
      with(task("b-same"), [](auto& f) { f.position = 1; }),
      with(task("older"),
           [](auto& f) {
             f.position = 1;
             f.createdAt = kNow - hours{5};
           }),
      with(task("due-later"),
           [](auto& f) {
             f.dueAt = at("2024-05-15T18:00:00.000Z");
             f.priority = 0;
           }),
      with(task("due-sooner"), [](auto& f) { f.dueAt = at("2024-05-15T12:00:00.000Z"); }),
  };
  const auto order = ids(tasks, rankQueue(tasks, {}, kUtc, kNow, 10).tasks);
  EXPECT_EQ(order, (std::vector<std::string>{"due-sooner", "due-later", "no-due", "older", "b-same",
                                             "earlier-pos", "later-pos"}));
  auto reversed = tasks;
  std::reverse(reversed.begin(), reversed.end());
  // If input order settled a tie, the reversed list would give a different answer for b-same and
  // earlier-pos.
  EXPECT_EQ(ids(reversed, rankQueue(reversed, {}, kUtc, kNow, 10).tasks), order);
  EXPECT_EQ(rankQueue(tasks, {}, kUtc, kNow, 2).tasks.size(), 2u);
}

TEST(FocusQueue, LeavesOutWhatCannotBeDoneNow) {
  // A parent with an open child gives way to that child, so parent is missing, while
  // parent-of-done stays because its child is completed. hideUntil has no effect once its instant
  // has passed. A task without a list is shown although the set of lists names just work.
  const std::vector<FocusFacts> tasks{
      with(task("in-view"), [](auto& f) { f.listId = "work"; }),
      with(task("unfiled"), [](auto&) {}),
      with(task("hidden-list"), [](auto& f) { f.listId = "secret"; }),
      with(task("done"), [](auto& f) { f.completed = true; }),
      with(task("deferred"), [](auto& f) { f.hideUntil = kNow + hours{1}; }),
      with(task("deferred-over"), [](auto& f) { f.hideUntil = kNow - hours{1}; }),
      with(task("waiting"), [](auto& f) { f.contextTags = {"@Waiting"}; }),
      with(task("parent"), [](auto& f) { f.listId = "work"; }),
      with(task("child"),
           [](auto& f) {
             f.listId = "work";
             f.parentId = "parent";
           }),
      with(task("parent-of-done"), [](auto&) {}),
      with(task("done-child"),
           [](auto& f) {
             f.parentId = "parent-of-done";
             f.completed = true;
           }),
      with(task("blocked-1"), [](auto& f) { f.blocked = true; }),
      with(task("blocked-2"), [](auto& f) { f.blocked = true; }),
  };
  const auto queue = rankQueue(tasks, {"work"}, kUtc, kNow, 50);
  auto shown = ids(tasks, queue.tasks);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"child", "deferred-over", "in-view", "parent-of-done",
                                             "unfiled"}));
  // Blocked tasks are counted apart; the hidden, completed, deferred and waiting ones do not add
  // to this number.
  EXPECT_EQ(queue.blockedCount, 2);
}

TEST(FocusContexts, ParsesTheFieldsText) {
  // Entries are trimmed, put in lower case and given an @ if they lack one. Empty entries, a lone
  // @ and the second @home disappear.
  EXPECT_EQ(parseContexts(" @Home, work ,, @home,@ , "),
            (std::vector<std::string>{"@home", "@work"}));
  EXPECT_TRUE(parseContexts(",,, ").empty());
}

TEST(Recommend, ProposesOnlyWhatFitsTheTimeAndTheContext) {
  const std::vector<FocusFacts> tasks{
      with(task("home-20"),
           [](auto& f) {
             f.effort = 20;
             f.contextTags = {"@home", "chores"};
           }),
      with(task("anywhere-30"), [](auto& f) { f.effort = 30; }),
      with(task("home-60"),
           [](auto& f) {
             f.effort = 60;
             f.contextTags = {"@home"};
           }),
      with(task("home-unsized"), [](auto& f) { f.contextTags = {"@home"}; }),
      with(task("work-10"),
           [](auto& f) {
             f.effort = 10;
             f.contextTags = {"@work"};
             f.priority = 3;
           }),
      with(task("both-5"),
           [](auto& f) {
             f.effort = 5;
             f.contextTags = {"@work", "@Home"};
           }),
  };
  // The first value is the minutes at hand, the second the contexts. An effort equal to the limit
  // fits, as anywhere-30 shows; a missing estimate does not. A task without a context is not held
  // back by it, and @Home on both-5 matches @home, so case is ignored.
  const Moment moment{30, {"@home"}};
  const auto picked = recommend(tasks, {}, moment, kUtc, kNow);
  EXPECT_EQ(ids(tasks, picked.tasks),
            (std::vector<std::string>{"both-5", "home-20", "anywhere-30"}));
  EXPECT_EQ(picked.excludedByTime, 2) << "home-60 and the task without an estimate";
  EXPECT_EQ(picked.excludedByContext, 1) << "work-10";
  EXPECT_EQ(picked.tasks[1].reasons, (std::vector<std::string>{"Fits in 30 min", "Fits @home"}));
  EXPECT_EQ(picked.tasks[2].reasons, (std::vector<std::string>{"Fits in 30 min", "Any context"}));

  // Without a time limit home-60 and home-unsized pass the time check, so they are now counted
  // under context instead.
  const auto any_time = recommend(tasks, {}, Moment{std::nullopt, {"@work"}}, kUtc, kNow);
  EXPECT_EQ(any_time.excludedByTime, 0);
  EXPECT_EQ(any_time.excludedByContext, 3) << "the three @home-only tasks";
  EXPECT_EQ(ids(tasks, any_time.tasks),
            (std::vector<std::string>{"work-10", "both-5", "anywhere-30"}));
}

TEST(FocusLists, LeavesOutArchivedAndPausedProjectsWithWhatIsInside) {
  const auto list = [](std::string id, std::optional<std::string> parent = std::nullopt) {
    DashboardList l;
    l.id = std::move(id);
    l.parentId = std::move(parent);
    l.name = l.id;
    return l;
  };
  std::vector<DashboardList> lists{list("inbox"),
                                   list("archive"),
                                   list("inside-archive", "archive"),
                                   list("someday"),
                                   list("inside-someday", "someday"),
                                   list("active"),
                                   list("team")};
  // These numbers index the vector above, so moving a list there changes what they mean: 1 is
  // archive, 3 someday, 5 active and 6 team.
  lists[1].archived = true;
  lists[3].isProject = true;
  lists[3].projectStatus = "someday";
  lists[5].isProject = true;
  lists[6].workspaceId = "ws-team";
  // The two inner lists carry no mark of their own and drop out through their parent. active is a
  // project too, but with the default status it stays. team goes because of its workspace, while
  // lists without one remain.
  const auto shown = focusListIds(lists, {"ws-team"}, std::string("ws-personal"));
  EXPECT_EQ(shown, (std::set<std::string>{"active", "inbox"}));
}

}  // namespace
}  // namespace tuvo::domain
