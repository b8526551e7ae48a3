#pragma once
// Addresses that carry their own permission: a token "<expiry>.<MAC>" where the MAC is an
// HMAC-SHA256, under a key of this service, of what the address grants (its subject) and its
// expiry. Whoever holds the address may use it until it expires; it grants nothing else, and a
// changed subject, expiry or MAC no longer verifies.
//
// The key lives in a file of its own in the data folder (owner only), made on first start.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::files {

class SignedLinks {
 public:
  // Reads the key file, or creates it with a new random key; throws when neither works.
  static SignedLinks open(const std::filesystem::path& key_file);
  explicit SignedLinks(std::string key);
  ~SignedLinks();
  SignedLinks(SignedLinks&&) noexcept;
  SignedLinks& operator=(SignedLinks&&) = delete;
  SignedLinks(const SignedLinks&) = delete;
  SignedLinks& operator=(const SignedLinks&) = delete;

  // Seconds since the epoch.
  using Seconds = std::int64_t;

  std::string token(std::string_view subject, Seconds expires) const;

  // The expiry a token states (whether or not its MAC is right); nothing when unreadable.
  static std::optional<Seconds> expiry(std::string_view token);

  enum class Check { Valid, Expired, Invalid };
  // Expiry is judged first (from the token's own text), then the MAC.
  Check verify(std::string_view subject, std::string_view token, Seconds now) const;

 private:
  std::string mac(std::string_view subject, Seconds expires) const;
  std::string key_;
};

// The expiry of a link made at `now` that should stay valid for at least `lifetime`: rounded up
// to a step of a seventh of the lifetime (at most a day), so the addresses handed out within one
// step are the same and caches keep them.
SignedLinks::Seconds link_expiry(SignedLinks::Seconds now, SignedLinks::Seconds lifetime);

SignedLinks::Seconds unix_now();

}  // namespace tuvo::files
