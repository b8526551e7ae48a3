#pragma once
// Periodic housekeeping on its own thread (expired sessions), stopped promptly on shutdown.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tuvo::app {

class Janitor {
 public:
  Janitor(std::chrono::seconds every, std::function<void()> chore);
  ~Janitor();
  Janitor(const Janitor&) = delete;
  Janitor& operator=(const Janitor&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tuvo::app
