/*
 * Checks the numbers behind a goal and the advice drawn from them. Start, target and current
 * values become a percentage for a key result, and a goal takes the rounded mean of such
 * percentages. Separately, the share of time gone between creation and target date is set against
 * progress to tell whether the goal lags. The advice tests fill GoalFacts by hand, so they pin the
 * choice, wording and order of the sentences, not the arithmetic.
 */
#include "domain/goal_progress.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using std::chrono::days;
using std::chrono::hours;

TEST(MetricProgress, CoversTheWayFromStartToTarget) {
  struct Case {
    double start, target, current;
    int expected;
  };
  // The value is (current - start) / (target - start) as a percentage, held between 0 and 100. For
  // a falling number both differences are negative: from 10 to 0 at 5 gives -5 / -10, or 50. Equal
  // start and target would divide by zero and are settled apart. Rounding lets 0.999 of 1 read as
  // 100 before the target is reached.
  for (const auto& c : std::vector<Case>{{0, 100, 0, 0},
                                         {0, 100, 50, 50},
                                         {0, 100, 150, 100},  // past the target: held to 100
                                         {0, 100, -5, 0},
                                         {100, 300, 150, 25},
                                         {10, 0, 5, 50},  // a number that should fall
                                         {10, 0, 12, 0},
                                         {5, 5, 5, 100},  // start = target: reached or not
                                         {5, 5, 4, 0},
                                         {0, 3, 1, 33},
                                         {0, 8, 1, 13},  // 12.5 rounds up
                                         {0, 100, 33.4, 33},
                                         {0, 1, 0.999, 100}}) {
    EXPECT_EQ(metricProgress(c.start, c.target, c.current), c.expected)
        << c.start << " → " << c.target << " at " << c.current;
  }
}

TEST(GoalProgress, IsTheRoundedMeanOfItsKeyResults) {
  // A goal without key results counts as 0, where a plain mean would divide by zero.
  EXPECT_EQ(goalProgress({}), 0);
  EXPECT_EQ(goalProgress({100, 0, 50}), 50);
  EXPECT_EQ(goalProgress({25, 0, 0}), 8);
  EXPECT_EQ(goalProgress({1, 2}), 2);  // 1.5 rounds up
  EXPECT_EQ(goalProgress({100, 100}), 100);
}

TEST(ElapsedShare, RunsFromCreationToTheTargetDate) {
  const Instant start{std::chrono::sys_days{std::chrono::year{2030} / 1 / 1}};
  const Instant end = start + days{10};
  EXPECT_DOUBLE_EQ(elapsedShare(start, end, start - hours{1}), 0.0);
  EXPECT_DOUBLE_EQ(elapsedShare(start, end, start + days{3}), 0.3);
  EXPECT_DOUBLE_EQ(elapsedShare(start, end, end + days{5}), 1.0);
  // A timeline of no width (or a target before creation): over from its end on.
  EXPECT_DOUBLE_EQ(elapsedShare(start, start, start - hours{1}), 0.0);
  EXPECT_DOUBLE_EQ(elapsedShare(start, start, start), 1.0);
  EXPECT_DOUBLE_EQ(elapsedShare(end, start, end), 1.0);
}

TEST(BehindTimeline, LagsByMoreThanTwelvePointsOrMissesTheEnd) {
  // At 0.3 the timeline expects 30: 17 lags by 13 and is behind, 18 lags by exactly 12 and is not.
  // Once the share is 1.0 the margin no longer helps, so even 99 is behind.
  EXPECT_TRUE(behindTimeline(17, 0.3));
  EXPECT_FALSE(behindTimeline(18, 0.3));
  EXPECT_TRUE(behindTimeline(99, 1.0));
  EXPECT_FALSE(behindTimeline(100, 1.0));
  EXPECT_FALSE(behindTimeline(0, 0.1));
}

TEST(Recommendations, SayTheMostPressingFirst) {
  GoalFacts empty;
  EXPECT_EQ(goalRecommendations(empty),
            (std::vector<std::string>{"Add a first key result to start measuring progress.",
                                      "Set a target date to see whether the goal is on pace."}));
  GoalFacts simple;
  simple.simpleMode = true;
  simple.daysLeft = 4;
  EXPECT_EQ(goalRecommendations(simple)[0], "Add a first milestone to start measuring progress.");

  GoalFacts late;
  late.keyResults = 2;
  late.progress = 60;
  late.daysLeft = -2;
  late.elapsed = 1.0;
  late.linkedOverdue = 1;
  late.unlinked = {{"Beta list", true}};
  // With the date passed, no sentence about lagging progress is added, though 60 is far below the
  // full timeline. The literal is split before "Beta" because a hex escape takes in every hex
  // digit that follows, and B is one.
  EXPECT_EQ(goalRecommendations(late),
            (std::vector<std::string>{
                "\xE2\x80\x9C"
                "Beta list\xE2\x80\x9D lost its list \xE2\x80\x94 link another one "
                "or remove it.",
                "The target date has passed \xE2\x80\x94 move it or close out the remaining work.",
                "1 tracked task is overdue \xE2\x80\x94 reschedule or finish it."}));

  GoalFacts behind;
  behind.keyResults = 1;
  behind.progress = 10;
  behind.daysLeft = 20;
  behind.elapsed = 0.5;
  behind.linkedOverdue = 3;
  EXPECT_EQ(goalRecommendations(behind),
            (std::vector<std::string>{
                "Progress is behind the timeline \xE2\x80\x94 focus on the key results furthest "
                "behind.",
                "3 tracked tasks are overdue \xE2\x80\x94 reschedule or finish them."}));

  GoalFacts done;
  done.keyResults = 1;
  done.progress = 100;
  // A finished goal gets this one sentence; its missing target date is not brought up.
  EXPECT_EQ(goalRecommendations(done),
            (std::vector<std::string>{"Every key result is complete \xE2\x80\x94 archive the goal "
                                      "to keep the list tidy."}));
  done.archived = true;
  EXPECT_TRUE(goalRecommendations(done).empty());
}

}  // namespace
}  // namespace tuvo::domain
