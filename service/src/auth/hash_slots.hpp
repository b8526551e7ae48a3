#pragma once
// A bound on how many passwords are hashed (or checked) at once. Argon2id is slow on purpose; run
// on every worker at once it would starve the signed-in users' reads. A hash takes one of `slots`
// slots; at most `waiting` more wait for one (at most `max_wait` each); anything beyond is refused
// at once with HashingBusy, which the API answers with 503 and Retry-After.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>

namespace tuvo::auth {

class HashingBusy : public std::runtime_error {
 public:
  HashingBusy() : std::runtime_error("every password hashing slot is busy") {}
};

class HashSlots {
 public:
  // `slots` 0: no bound.
  HashSlots(std::size_t slots, std::size_t waiting, std::chrono::milliseconds max_wait);

  class Lease {
   public:
    explicit Lease(HashSlots* owner) : owner_(owner) {}
    Lease(Lease&& other) noexcept : owner_(other.owner_) { other.owner_ = nullptr; }
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();

   private:
    HashSlots* owner_;
  };

  // A slot, held until the lease ends; throws HashingBusy when none can be had.
  Lease acquire();

  std::size_t slots() const { return slots_; }
  // How many are waiting for a slot now.
  std::size_t waiting();

 private:
  void release();

  std::size_t slots_;
  std::size_t waiting_limit_;
  std::chrono::milliseconds max_wait_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::size_t busy_ = 0;
  std::size_t waiting_ = 0;
};

}  // namespace tuvo::auth
