#pragma once

#include <functional>

namespace tuvo::http {

// The event loop a Transport does its work on: it watches the transport's
// sockets, runs its one timer and runs tasks posted from other threads.
// Everything but post() and on_loop_thread() is called on the loop's thread
// only, and every callback runs there.
//
// The host hands the transport the loop of its window (so a request is sent
// and its answer handled on the thread that talks to the page, without a
// hand-over to another thread and back); PollReactor is a loop of its own
// on a thread of its own.
class Reactor {
 public:
  enum Events : int { kReadable = 1, kWritable = 2, kFailed = 4 };
  // `events` is a mask of Events.
  using Ready = std::function<void(int fd, int events)>;

  Reactor() = default;
  virtual ~Reactor() = default;
  Reactor(const Reactor&) = delete;
  Reactor& operator=(const Reactor&) = delete;
  Reactor(Reactor&&) = delete;
  Reactor& operator=(Reactor&&) = delete;

  // Calls `ready` whenever `fd` is ready for any of `events` (kReadable,
  // kWritable), or failed; replaces an earlier watch of `fd`.
  virtual void watch(int fd, int events, Ready ready) = 0;
  virtual void unwatch(int fd) = 0;

  // Calls `fire` once after `ms` milliseconds (0: as soon as the loop is
  // free), replacing a timer not yet fired.
  virtual void start_timer(long ms, std::function<void()> fire) = 0;
  virtual void stop_timer() = 0;

  // Runs `task` on the loop's thread. Any thread.
  virtual void post(std::function<void()> task) = 0;

  // True on the loop's thread. Any thread.
  [[nodiscard]] virtual bool on_loop_thread() const = 0;
};

}  // namespace tuvo::http
