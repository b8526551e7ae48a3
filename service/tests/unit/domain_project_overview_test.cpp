/*
 * Checks the trend word derived from a project's task counts and status, and the rounding of its
 * completion percentage.
 */
#include "domain/project_overview.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

struct TrendCase {
  ProjectCounts counts;
  const char* expected;
};

class Momentum : public ::testing::TestWithParam<TrendCase> {};

TEST_P(Momentum, FollowsRecentCompletions) {
  EXPECT_EQ(momentumTrend(GetParam().counts), GetParam().expected);
}

// Leaves the third count at zero and defaults to an active project, so a case states only what
// decides its trend.
ProjectCounts counts(int total, int done, int last7, int prev7, std::string status = "active") {
  return ProjectCounts{total, done, 0, last7, prev7, std::move(status)};
}

// Status outranks activity: on_hold gives parked despite 4 recent completions. With work left,
// none in the last period is stalled, even after 3 before it, not slowing. All 5 of 5 done is
// done, and an empty project is steady.
INSTANTIATE_TEST_SUITE_P(Table, Momentum,
                         ::testing::Values(TrendCase{counts(10, 4, 3, 1), "accelerating"},
                                           TrendCase{counts(10, 4, 1, 3), "slowing"},
                                           TrendCase{counts(10, 4, 2, 2), "steady"},
                                           TrendCase{counts(10, 4, 0, 3), "stalled"},
                                           TrendCase{counts(10, 0, 0, 0), "stalled"},
                                           TrendCase{counts(0, 0, 0, 0), "steady"},
                                           TrendCase{counts(5, 5, 0, 0), "done"},
                                           TrendCase{counts(5, 1, 0, 0, "done"), "done"},
                                           TrendCase{counts(5, 1, 4, 0, "on_hold"), "parked"},
                                           TrendCase{counts(5, 1, 0, 0, "someday"), "parked"}));

TEST(Percent, RoundsHalfUpAndNeverDividesByZero) {
  EXPECT_EQ(percentComplete(0, 0), 0);
  // 1 of 3 is 33.3 and rounds down, 2 of 3 is 66.7 and rounds up, and 1 of 8 is exactly 12.5, the
  // half that must go up to 13.
  EXPECT_EQ(percentComplete(1, 3), 33);
  EXPECT_EQ(percentComplete(2, 3), 67);
  EXPECT_EQ(percentComplete(1, 8), 13);
  EXPECT_EQ(percentComplete(3, 3), 100);
}

}  // namespace
}  // namespace tuvo::domain
