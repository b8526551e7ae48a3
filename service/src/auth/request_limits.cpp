#include "auth/request_limits.hpp"

#include <algorithm>

namespace tuvo::auth {

std::chrono::seconds take_all(const std::vector<std::pair<AttemptLimiter*, std::string>>& takes,
                              AttemptLimiter::TimePoint now) {
  std::chrono::seconds wait(0);
  std::size_t taken = 0;
  for (const auto& [limiter, key] : takes) {
    const auto w = limiter->try_take(key, now);
    if (w.count() > 0) {
      wait = std::max(wait, w);
      break;
    }
    ++taken;
  }
  if (wait.count() == 0) return wait;
  for (std::size_t i = 0; i < taken; ++i) takes[i].first->give_back(takes[i].second, now);
  // The others may have to wait longer still; say the longest so a retry is not refused again.
  for (std::size_t i = taken + 1; i < takes.size(); ++i) {
    wait = std::max(wait, takes[i].first->blocked_for(takes[i].second, now));
  }
  return wait;
}

}  // namespace tuvo::auth
