/*
 * Keeps the recent failure times of each key in a deque, oldest first, and derives the wait from
 * the oldest one that still counts. The public methods take the mutex; the prune helpers expect it
 * to be held already.
 */
#include "auth/attempt_limiter.hpp"

namespace tuvo::auth {

void AttemptLimiter::prune(std::deque<TimePoint>& failures, TimePoint now) const {
  while (!failures.empty() && failures.front() + window_ <= now) failures.pop_front();
}

void AttemptLimiter::prune_all(TimePoint now) {
  for (auto it = failures_.begin(); it != failures_.end();) {
    prune(it->second, now);
    it = it->second.empty() ? failures_.erase(it) : std::next(it);
  }
}

std::chrono::seconds AttemptLimiter::blocked_for(const std::string& key, TimePoint now) {
  const std::lock_guard lock(mutex_);
  auto it = failures_.find(key);
  if (it == failures_.end()) return std::chrono::seconds(0);
  prune(it->second, now);
  if (it->second.size() < max_failures_) return std::chrono::seconds(0);
  // Blocked until the oldest counted failure leaves the window.
  const auto wait = it->second.front() + window_ - now;
  // Pruning left only times still inside the window, so the wait is above zero. With 3 allowed in
  // 60 s and failures at 0, 10 and 20, a call at 25 gives 0 + 60 - 25 = 35 s.
  return std::chrono::ceil<std::chrono::seconds>(wait);
}

void AttemptLimiter::record_failure(const std::string& key, TimePoint now) {
  const std::lock_guard lock(mutex_);
  if (failures_.size() > 100000) prune_all(now);  // bound memory under a spray of keys
  auto& list = failures_[key];
  prune(list, now);
  list.push_back(now);
  while (list.size() > max_failures_) list.pop_front();
}

void AttemptLimiter::clear(const std::string& key) {
  const std::lock_guard lock(mutex_);
  failures_.erase(key);
}

}  // namespace tuvo::auth
