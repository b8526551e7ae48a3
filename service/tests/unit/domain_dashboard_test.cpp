/*
 * Tests the figures on the dashboard: which lists are in view, the today, overdue and next
 * buckets, totals, work per list, stuck projects and the completion trend. The hidden workspaces
 * decide the visible list ids, and those ids then limit the totals, the work per list and the
 * stuck projects. Buckets and trend depend on a zone and a given "now" instead, so day boundaries
 * can be tested to the millisecond. Most groups are a case struct, one parameterised test and a
 * table; a new edge case is usually just a new row.
 */
#include "domain/dashboard.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using Ids = std::set<std::string>;

// Dereferences the parse result without a check, so the text must be a valid instant.
Instant at(const char* text) { return *parseInstant(text); }

// --- hidden workspaces ------------------------------------------------------------------------

struct HiddenCase {
  const char* text;
  Ids expected;
};

class HiddenParam : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenParam, SplitsOnCommasAndDropsBlanks) {
  // The result is a set, so the order and repeats in the text do not matter: "w2,w1,w2" equals
  // {"w1", "w2"}.
  EXPECT_EQ(parseHiddenWorkspaces(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, HiddenParam,
                         ::testing::Values(HiddenCase{"", {}}, HiddenCase{",", {}},
                                           HiddenCase{"w1", {"w1"}},
                                           HiddenCase{"w1,w2", {"w1", "w2"}},
                                           HiddenCase{" w1 , ,w2,", {"w1", "w2"}},
                                           HiddenCase{"w2,w1,w2", {"w1", "w2"}}));

// --- lists --------------------------------------------------------------------------------------

DashboardList list(std::string id, std::optional<std::string> parent,
                   std::optional<std::string> workspace, double position = 0) {
  // Fields not set here keep their defaults. Tests that need a folder, a project or an archived
  // list change the returned copy.
  DashboardList l;
  l.id = id;
  l.name = "List " + id;
  l.parentId = std::move(parent);
  l.workspaceId = std::move(workspace);
  l.position = position;
  l.createdAt = "2024-01-01T00:00:00.000Z";
  return l;
}

// "inbox" in the personal workspace "p", "old" without a workspace (the personal one), "work" in
// "w" with "sub" nested below it (its own workspace column is stale: the parent's counts), and
// "lost", whose parent no longer exists, in "w".
std::vector<DashboardList> workspaceLists() {
  // Five lists cover the ways to find a workspace: from the list's own column, from the personal
  // fallback, from a parent, and from the list itself when its parent is gone.
  return {list("inbox", std::nullopt, "p"), list("old", std::nullopt, std::nullopt),
          list("work", std::nullopt, "w"), list("sub", "work", "p"), list("lost", "gone", "w")};
}

struct VisibleCase {
  Ids hidden;
  // The workspace that lists without a workspace of their own count towards; nothing when there is
  // none.
  std::optional<std::string> personal;
  Ids expected;
};

class VisibleParam : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleParam, LeavesOutTheListsOfHiddenWorkspaces) {
  const auto& c = GetParam();
  EXPECT_EQ(visibleListIds(workspaceLists(), c.hidden, c.personal), c.expected);
}

// Hiding "w" removes "work" and "lost", and also "sub", whose own column says "p" but whose parent
// is in "w". Hiding "p" removes "inbox" and "old" but keeps "sub" for the same reason. An unknown
// id hides nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, VisibleParam,
    ::testing::Values(VisibleCase{{}, "p", {"inbox", "old", "work", "sub", "lost"}},
                      VisibleCase{{"w"}, "p", {"inbox", "old"}},
                      VisibleCase{{"p"}, "p", {"work", "sub", "lost"}},
                      VisibleCase{{"p", "w"}, "p", {}},
                      VisibleCase{{"unknown"}, "p", {"inbox", "old", "work", "sub", "lost"}},
                      // Without a personal workspace, lists without one stay in view.
                      VisibleCase{{"p"}, std::nullopt, {"old", "work", "sub", "lost"}}));

TEST(VisibleLists, SurviveAParentCycle) {
  // a and b are each other's parent, so a walk up to the root must stop by itself. Both are in
  // "w", which is not hidden, so both stay visible.
  const std::vector<DashboardList> lists{list("a", "b", "w"), list("b", "a", "w")};
  EXPECT_EQ(visibleListIds(lists, {"x"}, "p"), (Ids{"a", "b"}));
}

// --- buckets ------------------------------------------------------------------------------------

struct BucketCase {
  // Minutes to add to local time to reach UTC, so zones east of Greenwich are negative: -600 is
  // UTC+10.
  int tzOffset;
  const char* due;  // nullptr: no due date
  bool next;
  const char* hideUntil;  // nullptr: not deferred
  bool completed;
  // A set, because one task may fall into several buckets or into none.
  Ids expected;  // among "today", "overdue", "next"
  const char* why;
};

class BucketParam : public ::testing::TestWithParam<BucketCase> {};

// "now" is 2024-05-10T12:00Z: 22:00 on 10 May local at tzOffset -600 (UTC+10), 06:30 on 10 May
// local at tzOffset 330 (UTC-05:30).
constexpr const char* kNow = "2024-05-10T12:00:00.000Z";

TEST_P(BucketParam, FollowTheSmartFilters) {
  const auto& c = GetParam();
  // The zone and "now" are built into the filters here; matchesFilter afterwards needs only the
  // task's facts.
  const auto buckets = dashboardBuckets(Zone::fromTzOffset(c.tzOffset), at(kNow));
  TaskFacts task;
  if (c.due) task.dueAt = at(c.due);
  if (c.hideUntil) task.hideUntil = at(c.hideUntil);
  // One hour before kNow. The table says only whether the task is completed, not when.
  if (c.completed) task.completedAt = at("2024-05-10T11:00:00.000Z");
  task.isNextAction = c.next;
  // Each filter is tried independently. Stopping at the first match would miss a flagged task that
  // is also overdue.
  Ids got;
  if (matchesFilter(buckets.today, task)) got.insert("today");
  if (matchesFilter(buckets.overdue, task)) got.insert("overdue");
  if (matchesFilter(buckets.next, task)) got.insert("next");
  EXPECT_EQ(got, c.expected) << c.why << " (tzOffset " << c.tzOffset << ")";
}

// The local day includes its first instant and excludes its last. At offset -600 a task due 14:00Z
// on 9 May is due today, one due a minute earlier is overdue, and one due 14:00Z on 10 May is in
// no bucket. Being due earlier today is not overdue: 08:00Z is before the noon "now" and still
// counts as today. Deferral ends at hideUntil itself, so a value equal to "now" shows the task and
// one millisecond more hides it.
INSTANTIATE_TEST_SUITE_P(
    Table, BucketParam,
    ::testing::Values(
        // tzOffset -600: local day 10 May runs from 2024-05-09T14:00Z to 2024-05-10T14:00Z.
        BucketCase{-600,
                   "2024-05-09T13:59:00.000Z",
                   false,
                   nullptr,
                   false,
                   {"overdue"},
                   "yesterday 23:59 local"},
        BucketCase{-600,
                   "2024-05-09T14:00:00.000Z",
                   false,
                   nullptr,
                   false,
                   {"today"},
                   "today 00:00 local"},
        BucketCase{-600,
                   "2024-05-10T13:59:00.000Z",
                   false,
                   nullptr,
                   false,
                   {"today"},
                   "today 23:59 local"},
        BucketCase{
            -600, "2024-05-10T14:00:00.000Z", false, nullptr, false, {}, "tomorrow 00:00 local"},
        BucketCase{-600,
                   "2024-05-10T08:00:00.000Z",
                   false,
                   nullptr,
                   false,
                   {"today"},
                   "earlier today stays in today, not overdue"},
        // tzOffset 330: local day 10 May runs from 2024-05-10T05:30Z to 2024-05-11T05:30Z.
        BucketCase{330,
                   "2024-05-10T05:29:00.000Z",
                   false,
                   nullptr,
                   false,
                   {"overdue"},
                   "yesterday 23:59 local"},
        BucketCase{
            330, "2024-05-10T05:30:00.000Z", false, nullptr, false, {"today"}, "today 00:00 local"},
        BucketCase{
            330, "2024-05-11T05:29:00.000Z", false, nullptr, false, {"today"}, "today 23:59 local"},
        BucketCase{
            330, "2024-05-11T05:30:00.000Z", false, nullptr, false, {}, "tomorrow 00:00 local"},
        // Flags, completion, deferral.
        BucketCase{0, nullptr, true, nullptr, false, {"next"}, "flagged without a date"},
        BucketCase{0,
                   "2024-05-01T09:00:00.000Z",
                   true,
                   nullptr,
                   false,
                   {"overdue", "next"},
                   "flagged and overdue counts in both"},
        BucketCase{0, "2024-05-01T09:00:00.000Z", true, nullptr, true, {}, "completed"},
        BucketCase{0,
                   "2024-05-10T09:00:00.000Z",
                   true,
                   "2024-05-10T12:00:00.001Z",
                   false,
                   {},
                   "deferred past now"},
        BucketCase{0,
                   "2024-05-10T09:00:00.000Z",
                   true,
                   "2024-05-10T12:00:00.000Z",
                   false,
                   {"today", "next"},
                   "deferral ends now"},
        BucketCase{0, nullptr, false, nullptr, false, {}, "neither dated nor flagged"}));

// --- per-list figures -----------------------------------------------------------------------

ListTaskStats stats(long long total, long long completed, long long open,
                    const char* lastProgress = nullptr) {
  // total, completed and open are given separately and need not add up. Without a lastProgress
  // text the field stays empty.
  ListTaskStats s{total, completed, open, std::nullopt};
  if (lastProgress) s.lastProgress = at(lastProgress);
  return s;
}

// The unfiled stats belong to no list and are added without a visibility check. Open is 3 + 2 + 1
// = 6 and completed is 2 + 1 + 1 = 4, with "hidden" left out. List b has a total of 4 but 1
// completed and 2 open, so deriving open as total minus completed would give 7.
TEST(Totals, CountVisibleListsAndUnfiledTasks) {
  const std::map<std::string, ListTaskStats> byList{
      {"a", stats(5, 2, 3)}, {"b", stats(4, 1, 2)}, {"hidden", stats(10, 10, 0)}};
  const auto totals = totalsOf(byList, stats(2, 1, 1), {"a", "b"});
  EXPECT_EQ(totals.open, 6);
  EXPECT_EQ(totals.completed, 4);
}

// Folders and archived lists are not listed themselves, but they differ in what happens below
// them: "inFolder" stays while "inArchived" goes with its parent, although it is not archived
// itself and has nine open tasks. "hidden" drops out through the visible set.
TEST(WorkByList, ListsEveryVisibleTaskListInSidebarOrder) {
  auto folder = list("folder", std::nullopt, "p", 1);
  folder.isFolder = true;
  auto archived = list("archived", std::nullopt, "p", 2);
  archived.archived = true;
  // Given out of order on purpose. By position the top level runs first (0), folder (1), archived
  // (2), second (3), and "inFolder" takes its folder's place, between "first" and "second".
  const std::vector<DashboardList> lists{
      list("second", std::nullopt, "p", 3),
      list("first", std::nullopt, "p", 0),
      folder,
      list("inFolder", "folder", "p", 0),
      archived,
      list("inArchived", "archived", "p", 0),
      list("hidden", std::nullopt, "w", 4),
  };
  // "first" has no entry here, which must be read as zero tasks and not as a reason to skip the
  // list.
  const std::map<std::string, ListTaskStats> byList{
      {"second", stats(3, 1, 2)}, {"inFolder", stats(2, 2, 0)}, {"inArchived", stats(9, 0, 9)}};
  const auto visible = visibleListIds(lists, {"w"}, "p");
  const auto work = workByList(lists, byList, visible);
  ASSERT_EQ(work.size(), 3u);
  EXPECT_EQ(work[0].listId, "first");
  EXPECT_EQ(work[0].total, 0) << "a list without tasks is listed with 0 of 0";
  EXPECT_EQ(work[1].listId, "inFolder");
  EXPECT_EQ(work[1].completed, 2);
  EXPECT_EQ(work[2].listId, "second");
  EXPECT_EQ(work[2].name, "List second");
  EXPECT_EQ(work[2].total, 3);
  EXPECT_EQ(work[2].completed, 1);
}

// --- stuck projects ---------------------------------------------------------------------------

struct StuckCase {
  const char* status;
  bool project;
  bool archived;
  ListTaskStats own;
  ListTaskStats nested;  // of a list inside the project
  // Nothing means the project must not be reported; openCount is not checked then.
  std::optional<std::string> reason;
  long long openCount;
  const char* why;
};

// Fourteen days before this is 16 May at 12:00Z, the boundary the first two rows of the table sit
// on.
constexpr const char* kStuckNow = "2024-05-30T12:00:00.000Z";

class StuckParam : public ::testing::TestWithParam<StuckCase> {};

// The project "proj" has one nested list, "part", so a row can place tasks and progress at either
// level. Both are passed as visible; visibility is tested separately below.
TEST_P(StuckParam, NeedOpenWorkAndTwoQuietWeeks) {
  const auto& c = GetParam();
  auto project = list("proj", std::nullopt, "p");
  project.name = "Garden";
  project.isProject = c.project;
  project.projectStatus = c.status;
  project.archived = c.archived;
  const std::vector<DashboardList> lists{project, list("part", "proj", "p")};
  const std::map<std::string, ListTaskStats> byList{{"proj", c.own}, {"part", c.nested}};
  const auto stuck = stuckProjects(lists, byList, {"proj", "part"}, at(kStuckNow));
  // Rows without a reason end here, since there is no entry whose fields could be checked.
  if (!c.reason) {
    EXPECT_TRUE(stuck.empty()) << c.why;
    return;
  }
  ASSERT_EQ(stuck.size(), 1u) << c.why;
  EXPECT_EQ(stuck[0].listId, "proj");
  EXPECT_EQ(stuck[0].name, "Garden");
  EXPECT_EQ(stuck[0].reason, *c.reason) << c.why;
  EXPECT_EQ(stuck[0].openCount, c.openCount) << c.why;
}

// Exactly 14 quiet days are enough; one millisecond less is not. Open tasks and progress are
// combined over the nested lists. In the planning row the open tasks are 2 + 1 = 3 and the later
// progress wins: 30 April gives 30 days, not the 59 of the nested list. With the nested completion
// of 29 May a project that was quiet since 1 April is no longer stuck. The remaining rows change
// one condition at a time: open work, status, the project flag and archiving.
INSTANTIATE_TEST_SUITE_P(
    Table, StuckParam,
    ::testing::Values(StuckCase{"active", true, false, stats(3, 1, 2, "2024-05-16T12:00:00.000Z"),
                                stats(0, 0, 0), "No progress in 14 days", 2,
                                "exactly 14 days quiet"},
                      StuckCase{"active", true, false, stats(3, 1, 2, "2024-05-16T12:00:00.001Z"),
                                stats(0, 0, 0), std::nullopt, 0, "a moment under 14 days"},
                      StuckCase{"planning", true, false, stats(2, 0, 2, "2024-04-30T12:00:00.000Z"),
                                stats(1, 0, 1, "2024-04-01T00:00:00.000Z"),
                                "No progress in 30 days", 3,
                                "planning counts; nested lists add their open tasks"},
                      StuckCase{"active", true, false, stats(2, 0, 2, "2024-04-01T00:00:00.000Z"),
                                stats(1, 1, 0, "2024-05-29T00:00:00.000Z"), std::nullopt, 0,
                                "a completion in a nested list is progress"},
                      StuckCase{"active", true, false, stats(0, 0, 0), stats(0, 0, 0), std::nullopt,
                                0, "no tasks at all"},
                      StuckCase{"active", true, false, stats(4, 4, 0, "2024-01-01T00:00:00.000Z"),
                                stats(0, 0, 0), std::nullopt, 0, "nothing open"},
                      StuckCase{"on_hold", true, false, stats(2, 0, 2, "2024-01-01T00:00:00.000Z"),
                                stats(0, 0, 0), std::nullopt, 0, "parked on hold"},
                      StuckCase{"someday", true, false, stats(2, 0, 2, "2024-01-01T00:00:00.000Z"),
                                stats(0, 0, 0), std::nullopt, 0, "parked for someday"},
                      StuckCase{"done", true, false, stats(2, 0, 2, "2024-01-01T00:00:00.000Z"),
                                stats(0, 0, 0), std::nullopt, 0, "marked done"},
                      StuckCase{"active", false, false, stats(2, 0, 2, "2024-01-01T00:00:00.000Z"),
                                stats(0, 0, 0), std::nullopt, 0, "a plain list is no project"},
                      StuckCase{"active", true, true, stats(2, 0, 2, "2024-01-01T00:00:00.000Z"),
                                stats(0, 0, 0), std::nullopt, 0, "archived"}));

TEST(StuckProjects, LongestIdleFirstAndOnlyVisible) {
  // Leaves projectStatus at its default, which must count as a status that can be stuck.
  auto project = [](std::string id, double position, std::string workspace) {
    auto l = list(std::move(id), std::nullopt, std::move(workspace), position);
    l.isProject = true;
    return l;
  };
  const std::vector<DashboardList> lists{project("recent", 0, "p"), project("oldest", 1, "p"),
                                         project("hidden", 2, "w")};
  // Idle time is the reverse of the position order, so sorting by position would fail. "hidden"
  // has been idle longest and would come first if visibility were ignored.
  const std::map<std::string, ListTaskStats> byList{
      {"recent", stats(1, 0, 1, "2024-05-10T00:00:00.000Z")},
      {"oldest", stats(1, 0, 1, "2024-03-01T00:00:00.000Z")},
      {"hidden", stats(1, 0, 1, "2024-01-01T00:00:00.000Z")}};
  const auto stuck = stuckProjects(lists, byList, visibleListIds(lists, {"w"}, "p"), at(kStuckNow));
  ASSERT_EQ(stuck.size(), 2u);
  EXPECT_EQ(stuck[0].listId, "oldest");
  EXPECT_EQ(stuck[1].listId, "recent");
  // From midnight on 10 May to noon on 30 May is 20.5 days; part days are dropped.
  EXPECT_EQ(stuck[1].reason, "No progress in 20 days");
}

// One day takes the singular.
TEST(StuckReason, CountsDays) {
  EXPECT_EQ(stuckReason(1), "No progress in 1 day");
  EXPECT_EQ(stuckReason(15), "No progress in 15 days");
}

// --- completion trend -----------------------------------------------------------------------

struct TrendCase {
  // When set, this wins and tzOffset is ignored. A named zone is needed where the offset changes
  // within the period.
  std::optional<std::string> zoneName;  // else a fixed tzOffset
  int tzOffset;
  const char* now;
  std::vector<const char*> completions;
  const char* firstDate;
  const char* lastDate;
  std::map<std::string, long long> expected;  // days not named count 0
  const char* why;
};

class TrendParam : public ::testing::TestWithParam<TrendCase> {};

// Checks the shape of the trend first, then the count for each day, then that its start falls on a
// local midnight.
TEST_P(TrendParam, CountsCompletionsPerLocalDay) {
  const auto& c = GetParam();
  const Zone zone = c.zoneName ? *Zone::named(*c.zoneName) : Zone::fromTzOffset(c.tzOffset);
  std::vector<Instant> completions;
  for (const char* text : c.completions) completions.push_back(at(text));
  const auto trend = completionTrend(zone, at(c.now), completions);
  // The length is fixed: days without completions still have an entry. An ASSERT, because front()
  // and back() below need a trend that is not empty.
  ASSERT_EQ(trend.size(), static_cast<std::size_t>(kTrendDays)) << c.why;
  EXPECT_EQ(trend.front().date, c.firstDate) << c.why;
  EXPECT_EQ(trend.back().date, c.lastDate) << c.why;
  // Strictly increasing, so a date that appears twice fails as well as a wrong order.
  for (std::size_t i = 1; i < trend.size(); ++i) {
    EXPECT_LT(trend[i - 1].date, trend[i].date) << "oldest first, one entry per day";
  }
  for (const auto& day : trend) {
    const auto it = c.expected.find(day.date);
    // Days missing from the table must be 0, so a completion counted on the wrong day fails twice:
    // at the day it left and at the day it reached.
    EXPECT_EQ(day.completed, it == c.expected.end() ? 0 : it->second) << c.why << " " << day.date;
  }
  // The first day starts at local midnight.
  EXPECT_EQ(zone.toLocal(trendStart(zone, at(c.now))),
            std::chrono::floor<std::chrono::days>(zone.toLocal(trendStart(zone, at(c.now)))));
}

// In the first row 11:00Z and 14:00Z the day before are 21:00 and 00:00 on 10 May, hence 2. 14:00Z
// on 26 April opens the first day, 27 April, and a millisecond earlier is dropped. In the Berlin
// row clocks go forward on 31 March: 23:30Z on the 30th is 00:30 on the 31st at UTC+1, and 22:30Z
// on the 31st is 00:30 on 1 April at UTC+2. With a fixed UTC+1 the second would stay on 31 March.
INSTANTIATE_TEST_SUITE_P(
    Table, TrendParam,
    ::testing::Values(
        TrendCase{
            std::nullopt,
            -600,
            "2024-05-10T12:00:00.000Z",  // 22:00 on 10 May local
            {"2024-05-10T11:00:00.000Z", "2024-05-09T14:00:00.000Z", "2024-05-09T13:59:59.999Z",
             "2024-04-26T14:00:00.000Z", "2024-04-26T13:59:59.999Z", "2024-05-10T14:00:00.000Z"},
            "2024-04-27",
            "2024-05-10",
            {{"2024-05-10", 2}, {"2024-05-09", 1}, {"2024-04-27", 1}},
            "UTC+10: midnight boundaries; before the first day and after today ignored"},
        TrendCase{std::nullopt,
                  330,
                  "2024-05-10T03:00:00.000Z",  // 21:30 on 9 May local
                  {"2024-05-10T02:00:00.000Z", "2024-05-09T05:29:00.000Z"},
                  "2024-04-26",
                  "2024-05-09",
                  {{"2024-05-09", 1}, {"2024-05-08", 1}},
                  "UTC-05:30: still the 9th locally"},
        TrendCase{"Europe/Berlin",
                  0,
                  "2024-04-05T10:00:00.000Z",
                  {"2024-03-30T23:30:00.000Z", "2024-03-31T22:30:00.000Z",
                   "2024-03-23T22:59:00.000Z", "2024-03-22T22:59:59.999Z"},
                  "2024-03-23",
                  "2024-04-05",
                  {{"2024-03-31", 1}, {"2024-04-01", 1}, {"2024-03-23", 1}},
                  "daylight saving starts inside the fortnight"}));

}  // namespace
}  // namespace tuvo::domain
