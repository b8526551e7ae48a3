/*
 * Pins how AttemptLimiter counts timestamped events per key in a sliding window, and how take_all
 * takes from several limiters as one step. The tests pass explicit time points built from a fixed
 * t0, so they neither sleep nor read the clock. A zero duration means the caller may go ahead; a
 * positive one is the wait until the oldest counted event leaves the window.
 */
#include "auth/attempt_limiter.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "auth/request_limits.hpp"

namespace tuvo::auth {
namespace {

using std::chrono::seconds;

TEST(AttemptLimiter, BlocksAfterTheAllowanceUntilTheOldestFailureLeavesTheWindow) {
  AttemptLimiter limiter(3, seconds(60));
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(limiter.blocked_for("k", t0 + seconds(i)), seconds(0));
    limiter.record_failure("k", t0 + seconds(i));
  }
  // Failures at 0, 1 and 2 s fill the allowance of 3; the oldest leaves at 60 s, so at 3 s the
  // wait is 57 s.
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

TEST(AttemptLimiter, TakingChecksAndCountsInOneStepSoParallelTakersNeverOvershoot) {
  AttemptLimiter limiter(10, seconds(60));
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  std::atomic<int> allowed{0};
  std::vector<std::thread> threads;
  // With one shared t0 no event can expire midway, so exactly 10 of 40 takers get in. A separate
  // check and count would let two threads claim the last place.
  for (int i = 0; i < 40; ++i) {
    threads.emplace_back([&] {
      if (limiter.try_take("k", t0).count() == 0) ++allowed;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(allowed.load(), 10);
  EXPECT_EQ(limiter.try_take("k", t0 + seconds(1)), seconds(59));
}

TEST(AttemptLimiter, AGivenBackEventFreesItsPlace) {
  AttemptLimiter limiter(2, seconds(60));
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  EXPECT_EQ(limiter.try_take("k", t0), seconds(0));
  EXPECT_EQ(limiter.try_take("k", t0 + seconds(1)), seconds(0));
  EXPECT_GT(limiter.try_take("k", t0 + seconds(2)).count(), 0);
  // The event is named by its time: the one at 1 s goes and the one at t0 stays counted.
  limiter.give_back("k", t0 + seconds(1));
  EXPECT_EQ(limiter.count("k", t0 + seconds(2)), 1u);
  EXPECT_EQ(limiter.try_take("k", t0 + seconds(2)), seconds(0));
}

TEST(TakeAll, TakesFromEveryLimiterOrFromNone) {
  AttemptLimiter roomy(5, seconds(60));
  AttemptLimiter full(1, seconds(60));
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  ASSERT_EQ(full.try_take("b", t0), seconds(0));
  // The place taken at t0 frees at 60 s, so at 10 s the wait is 50 s.
  EXPECT_EQ(take_all({{&roomy, "a"}, {&full, "b"}}, t0 + seconds(10)), seconds(50));
  EXPECT_EQ(roomy.count("a", t0 + seconds(10)), 0u) << "the refused take gave back the others";
  EXPECT_EQ(take_all({{&roomy, "a"}, {&full, "c"}}, t0 + seconds(10)), seconds(0));
  EXPECT_EQ(roomy.count("a", t0 + seconds(10)), 1u);
  EXPECT_EQ(full.count("c", t0 + seconds(10)), 1u);
}

}  // namespace
}  // namespace tuvo::auth
