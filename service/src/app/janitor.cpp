/*
 * Runs a chore on its own thread, first after one full interval, and wakes early to end when
 * destroyed.
 */
#include "app/janitor.hpp"

#include <exception>
#include <string>

#include "util/log.hpp"

namespace tuvo::app {

Janitor::Janitor(std::chrono::seconds every, std::function<void()> chore) {
  thread_ = std::thread([this, every, chore = std::move(chore)] {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (wake_.wait_for(lock, every, [this] { return stopping_; })) return;
      // Unlocked during the chore so the destructor can set the flag meanwhile; its join still
      // waits for the chore.
      lock.unlock();
      try {
        chore();
      } catch (const std::exception& e) {
        log_error(std::string("housekeeping failed: ") + e.what());
      }
      lock.lock();
    }
  });
}

Janitor::~Janitor() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

}  // namespace tuvo::app
