/*
 * Wraps libsodium's Argon2id string functions. The constructor fixes the cost, and hash and verify
 * each hold a slot for the length of the computation.
 */
#include "auth/passwords.hpp"

#include <sodium.h>

#include <stdexcept>

namespace tuvo::auth {

PasswordHasher::PasswordHasher(HashCost cost, HashBound bound)
    : slots_(bound.slots, bound.waiting, bound.max_wait) {
  switch (cost) {
    case HashCost::Minimum:
      ops_ = crypto_pwhash_argon2id_OPSLIMIT_MIN;
      mem_ = crypto_pwhash_argon2id_MEMLIMIT_MIN;
      break;
    case HashCost::Interactive:
      ops_ = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
      mem_ = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
      break;
    case HashCost::Moderate:
      ops_ = crypto_pwhash_argon2id_OPSLIMIT_MODERATE;
      mem_ = crypto_pwhash_argon2id_MEMLIMIT_MODERATE;
      break;
  }
  // Must come after the switch, since hash uses ops_ and mem_. Made at the current cost, it lets
  // verify_nothing take as long as checking a real hash of that cost.
  dummy_hash_ = hash("tuvo-placeholder-password");
}

std::string PasswordHasher::hash(std::string_view password) const {
  const auto lease = slots_.acquire();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, mem_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

bool PasswordHasher::verify(std::string_view stored_hash, std::string_view password) const {
  // libsodium needs a NUL-terminated string, which a string_view does not promise.
  const std::string stored(stored_hash);
  const auto lease = slots_.acquire();
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

// Only reads the parameters stored in the hash, so it takes no slot. A string libsodium cannot
// parse also answers true.
bool PasswordHasher::needs_rehash(std::string_view stored_hash) const {
  const std::string stored(stored_hash);
  return crypto_pwhash_str_needs_rehash(stored.c_str(), ops_, mem_) != 0;
}

void PasswordHasher::verify_nothing(std::string_view password) const {
  (void)verify(dummy_hash_, password);
}

}  // namespace tuvo::auth
