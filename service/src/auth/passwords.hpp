#pragma once
// Password hashing with Argon2id (libsodium crypto_pwhash_str). The cost is a setting: the
// interactive level in production, the minimum in tests (Argon2id is slow under sanitizers).
// hash() and verify() take a slot of the hasher's HashSlots and throw HashingBusy when there is
// none to be had.
#include <chrono>
#include <string>
#include <string_view>

#include "auth/hash_slots.hpp"

namespace tuvo::auth {

enum class HashCost { Minimum, Interactive, Moderate };

// How many hashes run at once (see HashSlots).
struct HashBound {
  std::size_t slots = 0;  // 0: unbounded
  std::size_t waiting = 0;
  std::chrono::milliseconds max_wait{2000};
};

class PasswordHasher {
 public:
  explicit PasswordHasher(HashCost cost, HashBound bound = {});

  std::string hash(std::string_view password) const;
  bool verify(std::string_view stored_hash, std::string_view password) const;
  // True when the stored hash was made with a different cost than the current setting.
  bool needs_rehash(std::string_view stored_hash) const;
  // Spends the time a verification would, so a missing account does not answer faster.
  void verify_nothing(std::string_view password) const;

 private:
  unsigned long long ops_;
  std::size_t mem_;
  std::string dummy_hash_;
  mutable HashSlots slots_;
};

}  // namespace tuvo::auth
