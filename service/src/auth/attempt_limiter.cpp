/*
 * Keeps one time-ordered deque of event times per key and decides by dropping the expired ones
 * from the front and comparing the size with max_events_. Public calls change the map under mutex_
 * and tell the observer after unlocking, so a callback may call the limiter again. Changes heard
 * from outside enter through apply, which tells nobody and so cannot echo.
 */
#include "auth/attempt_limiter.hpp"

#include <algorithm>

namespace tuvo::auth {

namespace {

constexpr std::size_t kPruneAbove = 100000;  // keys kept before a sweep of expired ones

}  // namespace

// Stops at the first live event, so it relies on the deque being in time order. An event leaves
// exactly when its window is up: with 60 s, one counted at 0 is gone at 60.
void AttemptLimiter::prune(std::deque<TimePoint>& events, TimePoint now) const {
  while (!events.empty() && events.front() + window_ <= now) events.pop_front();
}

void AttemptLimiter::prune_all(TimePoint now) {
  for (auto it = events_.begin(); it != events_.end();) {
    prune(it->second, now);
    it = it->second.empty() ? events_.erase(it) : std::next(it);
  }
}

// The caller must hold mutex_. With 3 events allowed in 60 s and events at 0, 10 and 20, a call at
// 25 answers 35. Rounding up keeps a caller from returning too early, and the floor of one second
// keeps a blocked answer distinct from zero, which means allowed.
std::chrono::seconds AttemptLimiter::wait_locked(std::deque<TimePoint>& events,
                                                 TimePoint now) const {
  prune(events, now);
  if (events.size() < max_events_) return std::chrono::seconds(0);
  // Blocked until the oldest counted event leaves the window.
  const auto wait = events.front() + window_ - now;
  return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(wait));
}

std::chrono::seconds AttemptLimiter::blocked_for(const std::string& key, TimePoint now) {
  const std::lock_guard lock(mutex_);
  auto it = events_.find(key);
  if (it == events_.end()) return std::chrono::seconds(0);
  return wait_locked(it->second, now);
}

std::chrono::seconds AttemptLimiter::try_take(const std::string& key, TimePoint now) {
  std::chrono::seconds wait;
  {
    const std::lock_guard lock(mutex_);
    if (events_.size() > kPruneAbove) prune_all(now);  // bound memory under a spray of keys
    auto& events = events_[key];
    wait = wait_locked(events, now);
    if (wait.count() == 0) events.push_back(now);
  }
  if (wait.count() == 0) told(Change::Take, key, now);
  return wait;
}

void AttemptLimiter::give_back(const std::string& key, TimePoint at) {
  apply(Change::GiveBack, key, at);
  told(Change::GiveBack, key, at);
}

void AttemptLimiter::apply(Change change, const std::string& key, TimePoint at) {
  const std::lock_guard lock(mutex_);
  if (change == Change::Clear) {
    events_.erase(key);
    return;
  }
  if (change == Change::GiveBack) {
    auto it = events_.find(key);
    if (it == events_.end()) return;
    auto& events = it->second;
    if (auto found = std::find(events.rbegin(), events.rend(), at); found != events.rend()) {
      // Turns the reverse iterator into a forward one to the same element; found.base() alone
      // would point one past it.
      events.erase(std::next(found).base());
    }
    if (events.empty()) events_.erase(it);
    return;
  }
  // A take or failure counted elsewhere: kept in time order, as if counted here.
  if (events_.size() > kPruneAbove) prune_all(at);
  auto& events = events_[key];
  // Events from elsewhere can arrive late, and a plain push_back would break the order that prune
  // depends on.
  events.insert(std::upper_bound(events.begin(), events.end(), at), at);
  if (change == Change::Failure) {
    while (events.size() > max_events_) events.pop_front();
  }
}

std::size_t AttemptLimiter::count(const std::string& key, TimePoint now) {
  const std::lock_guard lock(mutex_);
  auto it = events_.find(key);
  if (it == events_.end()) return 0;
  prune(it->second, now);
  return it->second.size();
}

void AttemptLimiter::record_failure(const std::string& key, TimePoint now) {
  {
    const std::lock_guard lock(mutex_);
    if (events_.size() > kPruneAbove) prune_all(now);
    auto& events = events_[key];
    prune(events, now);
    events.push_back(now);
    while (events.size() > max_events_) events.pop_front();
  }
  told(Change::Failure, key, now);
}

void AttemptLimiter::clear(const std::string& key) {
  apply(Change::Clear, key, {});
  told(Change::Clear, key, {});
}

}  // namespace tuvo::auth
