#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "test_server.hpp"

namespace tuvo::testing {

// The body of a streamed test reply: the pieces a test pushes, written as
// they come, until the test finishes it or the client goes. With `ping`, an
// idle stream writes a comment line every 20 ms, so that a client that has
// gone is noticed (client_gone()) without waiting for the next piece.
class StreamFeed {
 public:
  explicit StreamFeed(bool ping = false) : ping_(ping) {}

  void push(std::string piece) {
    const std::lock_guard lock(mutex_);
    pieces_.push_back(std::move(piece));
    changed_.notify_all();
  }

  void finish() {
    const std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }

  // Waits (at most a minute) until the client has gone; true if it has.
  bool wait_client_gone() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::minutes{1}, [&] { return gone_; });
  }

  // The server's side (a Reply's `stream`).
  void run(const StreamWrite& write) {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait_for(lock, std::chrono::milliseconds{20},
                        [&] { return finished_ || !pieces_.empty(); });
      std::deque<std::string> ready;
      ready.swap(pieces_);
      if (ready.empty() && !finished_ && ping_) ready.push_back(":\n");
      const bool finishing = finished_;
      lock.unlock();
      bool open = true;
      for (const auto& piece : ready) open = open && write(piece);
      lock.lock();
      if (!open) {
        gone_ = true;
        changed_.notify_all();
        return;
      }
      if (finishing) return;
    }
  }

  // A reply streaming this feed as text/event-stream.
  static Reply reply(const std::shared_ptr<StreamFeed>& feed,
                     std::string content_type = "text/event-stream") {
    Reply out{200, {{"Content-Type", std::move(content_type)}}, ""};
    out.stream = [feed](const StreamWrite& write) { feed->run(write); };
    return out;
  }

 private:
  const bool ping_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> pieces_;
  bool finished_ = false;
  bool gone_ = false;
};

// Finishes a feed when it goes out of scope: declare after the server, so
// that the server's connection returns before the server waits for it.
struct FinishFeed {
  std::shared_ptr<StreamFeed> feed;
  explicit FinishFeed(std::shared_ptr<StreamFeed> f) : feed(std::move(f)) {}
  FinishFeed(const FinishFeed&) = delete;
  FinishFeed& operator=(const FinishFeed&) = delete;
  FinishFeed(FinishFeed&&) = delete;
  FinishFeed& operator=(FinishFeed&&) = delete;
  ~FinishFeed() { feed->finish(); }
};

}  // namespace tuvo::testing
