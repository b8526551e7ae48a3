/*
 * Counts busy and waiting callers under one mutex and hands out a Lease whose destructor frees the
 * slot and wakes one waiter. With a limit of 0 the lease has no owner, so nothing is counted or
 * released.
 */
#include "auth/hash_slots.hpp"

namespace tuvo::auth {

HashSlots::HashSlots(std::size_t slots, std::size_t waiting, std::chrono::milliseconds max_wait)
    : slots_(slots), waiting_limit_(waiting), max_wait_(max_wait) {}

HashSlots::Lease::~Lease() {
  if (owner_ != nullptr) owner_->release();
}

HashSlots::Lease HashSlots::acquire() {
  if (slots_ == 0) return Lease(nullptr);
  std::unique_lock lock(mutex_);
  if (busy_ < slots_) {
    ++busy_;
    return Lease(this);
  }
  if (waiting_ >= waiting_limit_) throw HashingBusy();
  ++waiting_;
  // The predicate is checked again after each wake-up, because a newcomer may take the freed slot
  // before the woken waiter gets the lock.
  const bool got = freed_.wait_for(lock, max_wait_, [this] { return busy_ < slots_; });
  --waiting_;
  if (!got) throw HashingBusy();
  ++busy_;
  return Lease(this);
}

std::size_t HashSlots::waiting() {
  const std::lock_guard lock(mutex_);
  return waiting_;
}

void HashSlots::release() {
  {
    const std::lock_guard lock(mutex_);
    --busy_;
  }
  freed_.notify_one();
}

}  // namespace tuvo::auth
