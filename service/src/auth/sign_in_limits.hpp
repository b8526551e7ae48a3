#pragma once
// How many wrong passwords the service takes, and from whom.
//
// - Per address and client: `per_address_client` failures in 15 minutes for one e-mail address
//   from one client address. Someone guessing at an account locks out only themselves, so its
//   owner, signing in from elsewhere, still gets in.
// - Per address, all clients: `per_address` failures in an hour. Beyond it, every client that has
//   already failed for that address waits until the hour's count drops (a slow guard against
//   guessing spread over many clients); a client without failures for it still gets its turn.
// - Per client: `per_client` failures in 15 minutes, whatever the addresses.
//
// begin() checks all three and counts the attempt in one step, so parallel attempts never get
// past an allowance together. An attempt counts as a failure unless it is marked succeeded (or
// abandoned without a verdict, e.g. when the service was too busy to check the password).
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "auth/attempt_limiter.hpp"

namespace tuvo::auth {

struct SignInLimitSettings {
  std::size_t per_address_client = 10;
  std::size_t per_address = 100;
  std::size_t per_client = 100;
  std::chrono::seconds window = std::chrono::minutes(15);
  std::chrono::seconds address_window = std::chrono::hours(1);
};

class SignInLimits {
 public:
  using TimePoint = AttemptLimiter::TimePoint;

  explicit SignInLimits(const SignInLimitSettings& settings);

  class Attempt {
   public:
    Attempt(Attempt&& other) noexcept;
    Attempt& operator=(Attempt&&) = delete;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;
    ~Attempt();

    // Zero when the attempt may go ahead; otherwise how long to wait (nothing was counted).
    std::chrono::seconds wait() const { return wait_; }
    // The password was right: the attempt does not count, and this client's failures for the
    // address are forgotten.
    void succeeded();
    // The password was wrong: the attempt stays counted.
    void failed();

   private:
    friend class SignInLimits;
    Attempt(SignInLimits* limits, std::string address, std::string client, TimePoint at,
            std::chrono::seconds wait);
    void give_back();

    SignInLimits* limits_;
    std::string address_;
    std::string client_;
    TimePoint at_;
    std::chrono::seconds wait_;
    bool settled_ = false;
  };

  // `address` is the e-mail address as typed (normalised), `client` the client's address.
  Attempt begin(const std::string& address, const std::string& client, TimePoint now);

  // The counters, named (to share them with other instances).
  std::vector<std::pair<std::string, AttemptLimiter*>> limiters() {
    return {{"sign-in:address-client", &by_pair_},
            {"sign-in:address", &by_address_},
            {"sign-in:client", &by_client_}};
  }

 private:
  static std::string pair_key(const std::string& address, const std::string& client);

  std::mutex mutex_;  // makes the check of all three limiters and the counting one step
  std::size_t per_address_;
  AttemptLimiter by_pair_;
  AttemptLimiter by_address_;
  AttemptLimiter by_client_;
};

}  // namespace tuvo::auth
