/*
 * Checks which tasks belong to the named views such as today, overdue and waiting. A name goes
 * through parseSmartFilter, filterQuery combines it with a zone, the current time and two
 * switches, and matchesFilter applies the query to the facts of one task. One table probes the
 * edges of the local day in three offsets, the other the rules on completion, deferral, tags and
 * flags. Separate tests cover day length, unknown names and reads without a filter.
 */
#include "domain/smart_filter.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

// Takes only text that parseInstant accepts, because the result is dereferenced at once.
Instant at(const char* text) { return *parseInstant(text); }

// A due time close to a local midnight, and the one view it belongs to. With offset -600, ten
// hours ahead of UTC, the local 10 May runs from 14:00Z on the 9th up to but not including 14:00Z
// on the 10th: 13:59Z is today and 14:00Z is upcoming.
struct DueCase {
  // Minutes from local time to UTC, positive when behind it: with 330, 19:30Z is 14:00 local.
  int tzOffset;
  const char* now;
  const char* due;
  const char* bucket;  // "today", "overdue" or "upcoming"
  const char* why;
};

class DateFilters : public ::testing::TestWithParam<DueCase> {};

// Runs each due time through all three views and expects a match in the named one alone, so both
// gaps and overlaps between them show up. A task due at 09:00 and checked at 14:00 still counts as
// today; overdue starts with the previous local day.
TEST_P(DateFilters, PutADueTaskInExactlyOneBucket) {
  const auto& c = GetParam();
  const Zone zone = Zone::fromTzOffset(c.tzOffset);
  TaskFacts task;
  task.dueAt = at(c.due);
  for (const char* name : {"today", "overdue", "upcoming"}) {
    const auto q = filterQuery(parseSmartFilter(name), zone, at(c.now), false, false);
    // Wrapping the name in a string compares the characters; two bare pointers would be compared
    // by address.
    EXPECT_EQ(matchesFilter(q, task), std::string{name} == c.bucket)
        << c.why << " (tzOffset " << c.tzOffset << ", filter " << name << ")";
  }
}

// "now" is 14:00 local on 10 May 2024 in each zone.
INSTANTIATE_TEST_SUITE_P(
    Table, DateFilters,
    ::testing::Values(
        DueCase{-600, "2024-05-10T04:00:00.000Z", "2024-05-10T13:59:00.000Z", "today",
                "local 23:59"},
        DueCase{-600, "2024-05-10T04:00:00.000Z", "2024-05-09T14:00:00.000Z", "today",
                "local 00:00"},
        DueCase{-600, "2024-05-10T04:00:00.000Z", "2024-05-09T23:00:00.000Z", "today",
                "09:00 local, earlier today"},
        DueCase{-600, "2024-05-10T04:00:00.000Z", "2024-05-09T13:59:00.000Z", "overdue",
                "yesterday 23:59 local"},
        DueCase{-600, "2024-05-10T04:00:00.000Z", "2024-05-10T14:00:00.000Z", "upcoming",
                "tomorrow 00:00 local"},
        DueCase{0, "2024-05-10T14:00:00.000Z", "2024-05-10T23:59:00.000Z", "today", "local 23:59"},
        DueCase{0, "2024-05-10T14:00:00.000Z", "2024-05-10T00:00:00.000Z", "today", "local 00:00"},
        DueCase{0, "2024-05-10T14:00:00.000Z", "2024-05-09T23:59:00.000Z", "overdue",
                "yesterday 23:59"},
        DueCase{0, "2024-05-10T14:00:00.000Z", "2024-05-11T00:00:00.000Z", "upcoming",
                "tomorrow 00:00"},
        DueCase{330, "2024-05-10T19:30:00.000Z", "2024-05-11T05:29:00.000Z", "today",
                "local 23:59, already the next UTC day"},
        DueCase{330, "2024-05-10T19:30:00.000Z", "2024-05-10T05:30:00.000Z", "today",
                "local 00:00"},
        DueCase{330, "2024-05-10T19:30:00.000Z", "2024-05-10T05:29:00.000Z", "overdue",
                "yesterday 23:59 local, the same UTC day"},
        DueCase{330, "2024-05-10T19:30:00.000Z", "2024-05-11T05:30:00.000Z", "upcoming",
                "tomorrow 00:00 local"}));

TEST(SmartFilters, DayWindowFollowsANamedZoneAcrossDaylightSaving) {
  // 10 March 2024 in New York has 23 hours.
  const DayWindow day = dayWindow(*Zone::named("America/New_York"), at("2024-03-10T16:00:00.000Z"));
  // Midnight is 05:00Z under winter time and 04:00Z the next day under summer time, so adding 24
  // hours to the start would overshoot by an hour.
  EXPECT_EQ(formatInstant(day.todayStart), "2024-03-10T05:00:00.000Z");
  EXPECT_EQ(formatInstant(day.tomorrowStart), "2024-03-11T04:00:00.000Z");
}

// A task's facts, the view asked for and whether it should appear there, judged at 14:00 UTC on 10
// May 2024.
struct MembershipCase {
  const char* filter;
  // Lets tasks through whose hideUntil is still ahead.
  bool includeHidden;
  TaskFacts task;
  bool expected;
  const char* why;
};

class Membership : public ::testing::TestWithParam<MembershipCase> {};

TEST_P(Membership, FollowsTheFilterRules) {
  const auto& c = GetParam();
  const auto filter = parseSmartFilter(c.filter);
  // Has to stop here: filterQuery also accepts an empty filter and builds a plain query from it,
  // so a misspelt name would test the wrong thing.
  ASSERT_TRUE(filter.has_value()) << c.filter;
  const auto q =
      filterQuery(filter, Zone::utc(), at("2024-05-10T14:00:00.000Z"), false, c.includeHidden);
  EXPECT_EQ(matchesFilter(q, c.task), c.expected) << c.filter << ": " << c.why;
}

// An open, visible task with only a due time set.
TaskFacts due(const char* when) {
  TaskFacts t;
  t.dueAt = at(when);
  return t;
}
// Edits its own copy and returns it, so a case can be written as one expression. The plain
// function pointer accepts only lambdas that capture nothing.
TaskFacts with(TaskFacts t, void (*edit)(TaskFacts&)) {
  edit(t);
  return t;
}

// At 14:00, hideUntil 15:00 hides a task and 13:00 no longer does. Tasks without a due time are in
// none of the three date views. Both "next" and "flagged" select flagged tasks.
INSTANTIATE_TEST_SUITE_P(
    Table, Membership,
    ::testing::Values(
        MembershipCase{"today", false,
                       with(due("2024-05-10T18:00:00.000Z"),
                            [](TaskFacts& t) { t.completedAt = at("2024-05-10T13:00:00.000Z"); }),
                       false, "completed tasks are not today's"},
        MembershipCase{"today", false,
                       with(due("2024-05-10T18:00:00.000Z"),
                            [](TaskFacts& t) { t.hideUntil = at("2024-05-10T15:00:00.000Z"); }),
                       false, "deferred until later is left out"},
        MembershipCase{"today", true,
                       with(due("2024-05-10T18:00:00.000Z"),
                            [](TaskFacts& t) { t.hideUntil = at("2024-05-10T15:00:00.000Z"); }),
                       true, "unless hidden tasks are asked for"},
        MembershipCase{"today", false,
                       with(due("2024-05-10T18:00:00.000Z"),
                            [](TaskFacts& t) { t.hideUntil = at("2024-05-10T13:00:00.000Z"); }),
                       true, "a deferral that has passed hides nothing"},
        MembershipCase{"today", false, TaskFacts{}, false, "no due date"},
        MembershipCase{"overdue", false, TaskFacts{}, false, "no due date"},
        MembershipCase{"upcoming", false, TaskFacts{}, false, "no due date"},
        MembershipCase{"waiting", false,
                       with(TaskFacts{},
                            [](TaskFacts& t) {
                              // One matching tag among several is enough, and its capital W must
                              // not matter.
                              t.contextTags = {"home", "@Waiting"};
                            }),
                       true, "label compared without case"},
        MembershipCase{"waiting", false,
                       with(TaskFacts{}, [](TaskFacts& t) { t.contextTags = {"waiting"}; }), false,
                       "the label needs its @"},
        MembershipCase{"next", false,
                       with(TaskFacts{}, [](TaskFacts& t) { t.isNextAction = true; }), true,
                       "flagged"},
        MembershipCase{"flagged", false,
                       with(TaskFacts{}, [](TaskFacts& t) { t.isNextAction = true; }), true,
                       "the view's title works as a name too"},
        MembershipCase{"next", false,
                       with(TaskFacts{},
                            [](TaskFacts& t) {
                              t.isNextAction = true;
                              // Completion outweighs the flag, which stays set.
                              t.completedAt = at("2024-05-01T00:00:00.000Z");
                            }),
                       false, "completed flagged tasks are done"},
        MembershipCase{
            "completed", false,
            with(TaskFacts{}, [](TaskFacts& t) { t.completedAt = at("2024-05-01T00:00:00.000Z"); }),
            true, "completed"},
        MembershipCase{"completed", false, TaskFacts{}, false, "open tasks are not completed"}));

TEST(SmartFilters, UnknownNamesAreNotFilters) {
  EXPECT_FALSE(parseSmartFilter("someday").has_value());
  // Unlike tags, filter names are matched with case.
  EXPECT_FALSE(parseSmartFilter("Today").has_value());
}

TEST(SmartFilters, CompletedIsNewestFirstAndPlainReadsHonourIncludeCompleted) {
  EXPECT_TRUE(filterQuery(SmartFilter::Completed, Zone::utc(), Instant{}, true, false)
                  .newestCompletedFirst);
  // With no filter, the first switch alone decides between open tasks only and open and completed
  // together.
  EXPECT_EQ(filterQuery(std::nullopt, Zone::utc(), Instant{}, true, false).completion,
            FilterQuery::Completion::Any);
  EXPECT_EQ(filterQuery(std::nullopt, Zone::utc(), Instant{}, false, false).completion,
            FilterQuery::Completion::Open);
}

}  // namespace
}  // namespace tuvo::domain
