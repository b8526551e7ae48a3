/*
 * Drives SignInLimits through whole attempts: begin() answers with an attempt whose wait() is zero
 * when it may go ahead, and which then ends as failed, succeeded or simply dropped. The tests set
 * three allowances against each other: per address and client together, per address, and per
 * client. Each test builds its own limits, so no counts carry over, and passes the time in, so no
 * test has to sleep.
 */
#include "auth/sign_in_limits.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tuvo::auth {
namespace {

using std::chrono::seconds;

// A fixed instant shared by the tests: attempts made at t0 have no time between them, so the
// expected waits are exact.
const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);

// Allowances small enough to reach in a few calls, and all different, so that a count of 3 or 8
// shows which one stopped the attempts.
SignInLimitSettings small() {
  SignInLimitSettings s;
  s.per_address_client = 3;
  s.per_address = 5;
  s.per_client = 8;
  return s;
}

// Fails `n` attempts for the address from the client; answers how many were let through.
int fail(SignInLimits& limits, const std::string& address, const std::string& client, int n) {
  int through = 0;
  for (int i = 0; i < n; ++i) {
    auto attempt = limits.begin(address, client, t0);
    // A refused attempt is skipped without calling failed(), so only those let through are
    // reported and counted.
    if (attempt.wait().count() > 0) continue;
    attempt.failed();
    ++through;
  }
  return through;
}

TEST(SignInLimits, AGuesserLocksOutOnlyItselfNotTheOwnerSigningInElsewhere) {
  SignInLimits limits(small());
  EXPECT_EQ(fail(limits, "ada@example.com", "203.0.113.9", 10), 3);
  // The failures were also at t0, so none of the 900 seconds has passed yet.
  EXPECT_EQ(limits.begin("ada@example.com", "203.0.113.9", t0).wait(), seconds(900));
  auto owner = limits.begin("ada@example.com", "198.51.100.1", t0);
  EXPECT_EQ(owner.wait(), seconds(0));
  owner.succeeded();
  EXPECT_EQ(limits.begin("bob@example.com", "203.0.113.9", t0).wait(), seconds(0))
      << "other addresses from that client are still open";
}

TEST(SignInLimits, ManyClientsFailingBackOffThoseThatFailedButNotAFreshClient) {
  SignInLimits limits(small());
  for (const char* client : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    // Two failures stay under the 3 allowed for one address and client, so the wait expected below
    // must come from the address-wide count.
    fail(limits, "ada@example.com", client, 2);  // 6 failures: past the address-wide 5
  }
  EXPECT_GT(limits.begin("ada@example.com", "10.0.0.1", t0).wait().count(), 0)
      << "a client that failed waits for the address-wide count to drop";
  EXPECT_EQ(limits.begin("ada@example.com", "10.0.0.9", t0).wait(), seconds(0))
      << "a client without failures still gets its turn";
  EXPECT_EQ(limits.begin("ada@example.com", "10.0.0.1", t0 + std::chrono::hours(1)).wait(),
            seconds(0))
      << "the back-off ends with the hour";
}

TEST(SignInLimits, OneClientFailingAcrossAddressesIsLimitedToo) {
  SignInLimits limits(small());
  int through = 0;
  for (int i = 0; i < 20; ++i) {
    // A new address each time keeps the two address-based counts at one. Only the per-client 8 can
    // refuse, so 8 of the 20 get through.
    through += fail(limits, "user" + std::to_string(i) + "@example.com", "203.0.113.9", 1);
  }
  EXPECT_EQ(through, 8);
}

TEST(SignInLimits, ParallelAttemptsNeverGetPastTheAllowance) {
  SignInLimits limits(small());
  std::atomic<int> through{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 40; ++i) {
    // An attempt has to take its place in begin(). If it counted only in failed(), several threads
    // could pass begin() before the first failure was recorded.
    threads.emplace_back([&] { through += fail(limits, "ada@example.com", "203.0.113.9", 1); });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(through.load(), 3);
}

TEST(SignInLimits, SuccessAndAbandonedAttemptsDoNotCount) {
  SignInLimits limits(small());
  EXPECT_EQ(fail(limits, "ada@example.com", "203.0.113.9", 2), 2);
  limits.begin("ada@example.com", "203.0.113.9", t0).succeeded();  // forgets the two failures
  { auto abandoned = limits.begin("ada@example.com", "203.0.113.9", t0); }  // e.g. busy
  // Three getting through shows that nothing was left counted: had the two earlier failures
  // stayed, only one would pass, and had the abandoned attempt counted, only two.
  EXPECT_EQ(fail(limits, "ada@example.com", "203.0.113.9", 10), 3);
}

}  // namespace
}  // namespace tuvo::auth
