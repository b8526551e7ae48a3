#pragma once
// The allowances for requests that cost the service dearly or send mail: sign-ups and
// the e-mailed-link endpoints (per client and per e-mail address, 15 minutes) and mail per
// recipient (per minute for each kind of mail, per hour for all of them). Wrong passwords have
// their own rules (SignInLimits).
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "auth/attempt_limiter.hpp"

namespace tuvo::auth {

struct RequestLimitSettings {
  std::size_t requests_per_client = 50;
  std::size_t requests_per_address = 10;
  std::size_t mails_per_minute = 1;
  std::size_t mails_per_hour = 5;
};

struct RequestLimits {
  explicit RequestLimits(const RequestLimitSettings& s)
      : account_by_client(s.requests_per_client, std::chrono::minutes(15)),
        account_by_address(s.requests_per_address, std::chrono::minutes(15)),
        mail_per_minute(s.mails_per_minute, std::chrono::minutes(1)),
        mail_per_hour(s.mails_per_hour, std::chrono::hours(1)) {}

  AttemptLimiter account_by_client;
  AttemptLimiter account_by_address;
  AttemptLimiter mail_per_minute;
  AttemptLimiter mail_per_hour;

  // The counters, named (to share them with other instances).
  std::vector<std::pair<std::string, AttemptLimiter*>> limiters() {
    return {{"requests:client", &account_by_client},
            {"requests:address", &account_by_address},
            {"mail:minute", &mail_per_minute},
            {"mail:hour", &mail_per_hour}};
  }
};

// Takes one event from every (limiter, key) or from none: zero when all had allowance, else the
// longest wait. Never lets parallel callers past an allowance.
std::chrono::seconds take_all(const std::vector<std::pair<AttemptLimiter*, std::string>>& takes,
                              AttemptLimiter::TimePoint now);

}  // namespace tuvo::auth
