#pragma once
// Counts events per key (an e-mail address, a client address, a pair of both) in a sliding window
// and says how long a key must wait once it has used up its allowance. In memory; instances
// sharing a database tell each other of every change (observe/apply, see auth/shared_limits.hpp).
//
// try_take() checks and counts in one step under the lock, so requests running in parallel can
// never get past the allowance together: an attempt is counted while it is still in progress and
// given back (give_back) when it turns out not to count, e.g. a sign-in that succeeded.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tuvo::auth {

class AttemptLimiter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  AttemptLimiter(std::size_t max_events, std::chrono::seconds window)
      : max_events_(max_events), window_(window) {}

  // Zero when another event is allowed now, else how long until one is.
  std::chrono::seconds blocked_for(const std::string& key, TimePoint now);
  // Counts an event at `now` and answers zero when the key has allowance left; otherwise counts
  // nothing and answers how long until it has.
  std::chrono::seconds try_take(const std::string& key, TimePoint now);
  // Forgets one event counted at `at` (the one try_take counted).
  void give_back(const std::string& key, TimePoint at);
  // Events of the key still inside the window.
  std::size_t count(const std::string& key, TimePoint now);
  void record_failure(const std::string& key, TimePoint now);
  void clear(const std::string& key);

  std::size_t max_events() const { return max_events_; }

  // A change of the counts: what it was, for which key, and the event's time.
  enum class Change { Take, GiveBack, Failure, Clear };
  using Observer = std::function<void(Change, const std::string& key, TimePoint at)>;
  // Hears every change made through the calls above (after it is made, outside the lock).
  void observe(Observer observer) { observer_ = std::move(observer); }
  // Makes a change heard from elsewhere, without telling the observer.
  void apply(Change change, const std::string& key, TimePoint at);

 private:
  void told(Change change, const std::string& key, TimePoint at) const {
    if (observer_) observer_(change, key, at);
  }
  void prune(std::deque<TimePoint>& events, TimePoint now) const;
  void prune_all(TimePoint now);
  std::chrono::seconds wait_locked(std::deque<TimePoint>& events, TimePoint now) const;

  std::size_t max_events_;
  std::chrono::seconds window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<TimePoint>> events_;
  Observer observer_;
};

}  // namespace tuvo::auth
