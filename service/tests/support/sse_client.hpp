#pragma once
// Reads GET /api/events on a background thread and collects the messages.
//
//   SseClient stream(server.origin(), *alice.session);
//   ASSERT_TRUE(stream.wait_until_open());
//   ... a write ...
//   auto event = stream.wait_for_event([](const nlohmann::json& e) { return e["scope"] == "all";
//   });
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace tuvo::test {

class SseClient {
 public:
  SseClient(const std::string& origin, const std::string& session_cookie);
  ~SseClient();
  SseClient(const SseClient&) = delete;
  SseClient& operator=(const SseClient&) = delete;

  // True once the response head (status 200) and the first comment arrived.
  bool wait_until_open(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The first data message (parsed) satisfying `match`, waiting up to `timeout`.
  std::optional<nlohmann::json> wait_for_event(
      const std::function<bool(const nlohmann::json&)>& match,
      std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // True once the server has ended the stream.
  bool wait_until_closed(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  long status();
  std::string raw();  // everything received so far
  std::vector<nlohmann::json> events();

 private:
  void run(std::string url, std::string cookie);
  static std::size_t on_data(char* data, std::size_t size, std::size_t count, void* self);
  static int on_progress(void* self, long long, long long, long long, long long);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string raw_;
  std::string pending_;
  std::vector<nlohmann::json> events_;
  long status_ = 0;
  bool closed_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tuvo::test
