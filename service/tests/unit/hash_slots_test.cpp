/*
 * Checks the limiter that bounds how many password hashes run at once. Its arguments are the
 * number of slots, how many callers may wait, and for how long; a lease holds a slot until it is
 * destroyed.
 */
#include "auth/hash_slots.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace tuvo::auth {
namespace {

using std::chrono::milliseconds;

TEST(HashSlots, BeyondTheSlotsAndTheWaitingRoomHashingIsRefusedAtOnce) {
  HashSlots slots(1, 0, milliseconds(1000));
  // The optional lets the test give the slot back at a chosen moment.
  std::optional<HashSlots::Lease> held(slots.acquire());
  EXPECT_THROW(slots.acquire(), HashingBusy);
  held.reset();
  EXPECT_NO_THROW(slots.acquire());
}

TEST(HashSlots, OneMayWaitForASlotAndGetsItWhenItIsFreed) {
  HashSlots slots(1, 1, milliseconds(60000));
  std::optional<HashSlots::Lease> held(slots.acquire());
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    auto lease = slots.acquire();
    got = true;
  });
  while (slots.waiting() == 0) std::this_thread::yield();
  EXPECT_THROW(slots.acquire(), HashingBusy) << "the waiting room holds one";
  EXPECT_FALSE(got.load());
  // Must come before the join, because the waiter needs this slot to finish.
  held.reset();
  waiter.join();
  EXPECT_TRUE(got.load());
}

TEST(HashSlots, AWaitThatOutlastsItsLimitIsRefused) {
  HashSlots slots(1, 1, milliseconds(10));
  auto held = slots.acquire();
  EXPECT_THROW(slots.acquire(), HashingBusy);
}

TEST(HashSlots, ZeroSlotsMeansNoBound) {
  HashSlots slots(0, 0, milliseconds(0));
  std::vector<HashSlots::Lease> leases;
  for (int i = 0; i < 10; ++i) EXPECT_NO_THROW(leases.push_back(slots.acquire()));
}

}  // namespace
}  // namespace tuvo::auth
