// Counters shared between instances: every change made on one is made on the other, so both
// decide on the same counts.
#include "auth/shared_limits.hpp"

#include <gtest/gtest.h>

#include "support/linked_peers.hpp"

namespace tuvo::auth {
namespace {

using std::chrono::seconds;

using test::LinkedPeers;

class SharedLimits : public ::testing::Test {
 protected:
  SharedLimits() {
    test::link_both(a_peers, b_peers);
    share_limits({{"logins", &a}}, a_peers);
    share_limits({{"logins", &b}}, b_peers);
  }
  AttemptLimiter a{3, seconds(60)};
  AttemptLimiter b{3, seconds(60)};
  LinkedPeers a_peers;
  LinkedPeers b_peers;
  const AttemptLimiter::TimePoint t0 = std::chrono::steady_clock::now();
};

TEST_F(SharedLimits, AllowanceUsedOnOneInstanceIsUsedOnTheOther) {
  EXPECT_EQ(a.try_take("ada", t0), seconds(0));
  EXPECT_EQ(b.try_take("ada", t0 + seconds(1)), seconds(0));
  EXPECT_EQ(a.try_take("ada", t0 + seconds(2)), seconds(0));
  // Three taken in all, on two instances: both refuse the fourth, for as long as the first lasts.
  EXPECT_EQ(b.try_take("ada", t0 + seconds(3)), seconds(57));
  EXPECT_EQ(a.try_take("ada", t0 + seconds(3)), seconds(57));
  EXPECT_EQ(a.count("ada", t0 + seconds(3)), 3u);
  EXPECT_EQ(b.count("bob", t0 + seconds(3)), 0u) << "other keys untouched";
  // A refused take changes nothing, and tells nobody.
  EXPECT_EQ(a_peers.sent + b_peers.sent, 3);
}

TEST_F(SharedLimits, AGiveBackFreesThePlaceOnBothAndNamesTheVeryEvent) {
  ASSERT_EQ(a.try_take("ada", t0), seconds(0));
  ASSERT_EQ(a.try_take("ada", t0 + std::chrono::nanoseconds(1)), seconds(0));
  ASSERT_EQ(b.count("ada", t0 + seconds(1)), 2u);
  a.give_back("ada", t0 + std::chrono::nanoseconds(1));
  EXPECT_EQ(b.count("ada", t0 + seconds(1)), 1u);
  // The one left is the first: it leaves B's window exactly when it leaves A's.
  EXPECT_EQ(b.count("ada", t0 + seconds(60) - std::chrono::nanoseconds(1)), 1u);
  EXPECT_EQ(b.count("ada", t0 + seconds(60)), 0u);
}

TEST_F(SharedLimits, FailuresAndClearingCrossToo) {
  for (int i = 0; i < 5; ++i) a.record_failure("ada", t0 + seconds(i));
  EXPECT_EQ(b.count("ada", t0 + seconds(5)), 3u) << "kept to the allowance, like A's";
  EXPECT_GT(b.blocked_for("ada", t0 + seconds(5)).count(), 0);
  b.clear("ada");
  EXPECT_EQ(a.blocked_for("ada", t0 + seconds(5)), seconds(0));
}

TEST_F(SharedLimits, EventsHeardOutOfOrderAreCountedInTimeOrder) {
  // B counts one at +30 s, then hears of A's at +10 s: the older one still leaves first.
  ASSERT_EQ(b.try_take("ada", t0 + seconds(30)), seconds(0));
  a.apply(AttemptLimiter::Change::Take, "ada", t0 + seconds(10));  // heard late, counted here
  b.apply(AttemptLimiter::Change::Take, "ada", t0 + seconds(10));
  ASSERT_EQ(b.try_take("ada", t0 + seconds(31)), seconds(0));
  EXPECT_EQ(b.try_take("ada", t0 + seconds(32)), seconds(38)) << "the +10 s one leaves at +70 s";
}

TEST_F(SharedLimits, NoticesOfUnknownCountersOrChangesAreIgnored) {
  LinkedPeers lone;
  AttemptLimiter c{1, seconds(60)};
  share_limits({{"logins", &c}}, lone);
  test::link_both(lone, a_peers);
  lone.send("limit", R"({"limiter":"newer","change":"take","key":"ada","at":1})");
  lone.send("limit", R"({"limiter":"logins","change":"teleport","key":"ada","at":1})");
  EXPECT_EQ(a.count("ada", t0), 0u);
}

}  // namespace
}  // namespace tuvo::auth
