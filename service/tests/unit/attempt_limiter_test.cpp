/*
 * Tests the per-key failure counter with times passed in by hand, so nothing here sleeps or
 * depends on the real clock.
 */
#include "auth/attempt_limiter.hpp"

#include <gtest/gtest.h>

namespace tuvo::auth {
namespace {

using std::chrono::seconds;

TEST(AttemptLimiter, BlocksAfterTheAllowanceUntilTheOldestFailureLeavesTheWindow) {
  AttemptLimiter limiter(3, seconds(60));
  // An hour past the clock's epoch leaves room to look back a whole window.
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(limiter.blocked_for("k", t0 + seconds(i)), seconds(0));
    limiter.record_failure("k", t0 + seconds(i));
  }
  // Failures sit at 0, 1 and 2 seconds. The oldest leaves at 60, so at 3 seconds 57 remain.
  EXPECT_EQ(limiter.blocked_for("k", t0 + seconds(3)), seconds(57));
  EXPECT_EQ(limiter.blocked_for("other", t0 + seconds(3)), seconds(0));
  EXPECT_EQ(limiter.blocked_for("k", t0 + seconds(60)), seconds(0));  // the first one expired
}

TEST(AttemptLimiter, ClearForgetsTheKey) {
  AttemptLimiter limiter(1, seconds(60));
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  limiter.record_failure("k", t0);
  EXPECT_GT(limiter.blocked_for("k", t0).count(), 0);
  limiter.clear("k");
  EXPECT_EQ(limiter.blocked_for("k", t0), seconds(0));
}

}  // namespace
}  // namespace tuvo::auth
