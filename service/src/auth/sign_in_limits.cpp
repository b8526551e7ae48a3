/*
 * Admits or refuses password attempts by consulting three counters under one mutex. begin() counts
 * an admitted attempt in all three straight away and hands back an Attempt that remembers the time
 * it was counted at. That object later settles the count once: failed() leaves it, while
 * succeeded() or plain destruction takes it back. An admitted Attempt points back to its
 * SignInLimits, which must therefore outlive it.
 */
#include "auth/sign_in_limits.hpp"

#include <algorithm>

namespace tuvo::auth {

SignInLimits::SignInLimits(const SignInLimitSettings& settings)
    : per_address_(settings.per_address),
      by_pair_(settings.per_address_client, settings.window),
      by_address_(settings.per_address, settings.address_window),
      by_client_(settings.per_client, settings.window) {}

// The separator keeps different pairs apart: without it "ab" with "c" and "a" with "bc" would
// share a counter.
std::string SignInLimits::pair_key(const std::string& address, const std::string& client) {
  return address + '\n' + client;
}

SignInLimits::Attempt SignInLimits::begin(const std::string& address, const std::string& client,
                                          TimePoint now) {
  const std::lock_guard lock(mutex_);
  const auto pair = pair_key(address, client);
  auto wait = std::max(by_pair_.blocked_for(pair, now), by_client_.blocked_for(client, now));
  // With an allowance of 100 used up, a client with one counted attempt for this address waits,
  // while a client with none skips this check.
  if (by_pair_.count(pair, now) > 0 && by_address_.count(address, now) >= per_address_) {
    wait = std::max(wait, by_address_.blocked_for(address, now));
  }
  // The null pointer makes the Attempt start out settled, so destroying it gives back nothing.
  if (wait.count() > 0) return Attempt(nullptr, address, client, now, wait);
  // Nothing else takes from these limiters while the lock is held, so every take succeeds; the
  // address-wide count may pass its allowance here (a client without failures gets its turn).
  by_pair_.try_take(pair, now);
  by_client_.try_take(client, now);
  by_address_.record_failure(address, now);
  return Attempt(this, address, client, now, wait);
}

SignInLimits::Attempt::Attempt(SignInLimits* limits, std::string address, std::string client,
                               TimePoint at, std::chrono::seconds wait)
    : limits_(limits),
      address_(std::move(address)),
      client_(std::move(client)),
      at_(at),
      wait_(wait),
      settled_(limits == nullptr) {}

SignInLimits::Attempt::Attempt(Attempt&& other) noexcept
    : limits_(other.limits_),
      address_(std::move(other.address_)),
      client_(std::move(other.client_)),
      at_(other.at_),
      wait_(other.wait_),
      settled_(other.settled_) {
  // Leaves the moved-from object settled; otherwise both destructors would give the same attempt
  // back.
  other.settled_ = true;
}

SignInLimits::Attempt::~Attempt() {
  if (!settled_) give_back();
}

void SignInLimits::Attempt::give_back() {
  const std::lock_guard lock(limits_->mutex_);
  limits_->by_pair_.give_back(pair_key(address_, client_), at_);
  limits_->by_client_.give_back(client_, at_);
  limits_->by_address_.give_back(address_, at_);
  settled_ = true;
}

void SignInLimits::Attempt::succeeded() {
  if (settled_) return;
  // give_back() locks and releases the mutex itself, and std::mutex is not recursive, so the lock
  // below must come after it. After three earlier failures the pair's count goes from 4 to 3 and
  // then to 0, while the address and client counts drop by just this one attempt.
  give_back();
  const std::lock_guard lock(limits_->mutex_);
  limits_->by_pair_.clear(pair_key(address_, client_));
}

void SignInLimits::Attempt::failed() { settled_ = true; }

}  // namespace tuvo::auth
