#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "http/reactor.hpp"

namespace tuvo::http {

// A Reactor with a thread of its own, waiting in poll(2); posted tasks wake
// it through an eventfd. Stops (without running tasks still queued) when
// destroyed; destroy it from another thread than its own.
class PollReactor final : public Reactor {
 public:
  // Throws std::system_error when the eventfd cannot be made.
  PollReactor();
  ~PollReactor() override;
  PollReactor(const PollReactor&) = delete;
  PollReactor& operator=(const PollReactor&) = delete;
  PollReactor(PollReactor&&) = delete;
  PollReactor& operator=(PollReactor&&) = delete;

  void watch(int fd, int events, Ready ready) override;
  void unwatch(int fd) override;
  void start_timer(long ms, std::function<void()> fire) override;
  void stop_timer() override;
  void post(std::function<void()> task) override;
  [[nodiscard]] bool on_loop_thread() const override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Watch {
    int events = 0;
    Ready ready;
  };

  void run();
  void run_posted();
  [[nodiscard]] int poll_timeout_ms() const;

  int wake_fd_ = -1;
  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::thread::id> loop_id_{};

  // Touched only by the loop's thread.
  std::map<int, Watch> watches_;
  std::optional<Clock::time_point> deadline_;
  std::function<void()> fire_;

  std::thread thread_;
};

}  // namespace tuvo::http
