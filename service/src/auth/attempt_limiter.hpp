#pragma once
// Counts failed attempts per key (an e-mail address, a client address) in a sliding window and
// says how long a key must wait once it has used up its allowance. In memory, per process.
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tuvo::auth {

class AttemptLimiter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  AttemptLimiter(std::size_t max_failures, std::chrono::seconds window)
      : max_failures_(max_failures), window_(window) {}

  // Zero when another attempt is allowed now, else how long until one is.
  std::chrono::seconds blocked_for(const std::string& key, TimePoint now);
  void record_failure(const std::string& key, TimePoint now);
  void clear(const std::string& key);

 private:
  void prune(std::deque<TimePoint>& failures, TimePoint now) const;
  void prune_all(TimePoint now);

  std::size_t max_failures_;
  std::chrono::seconds window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<TimePoint>> failures_;
};

}  // namespace tuvo::auth
