#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tuvo::testing {

// One request as the server read it off the wire.
struct ServedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower case, in order
  std::string body;
  bool has_body = false;  // a Content-Length or chunked body was announced
  int connection = 0;     // which accepted connection carried it

  [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
  [[nodiscard]] std::size_t count(std::string_view name) const;
};

// A response to write back. Framing says how the body's end is marked.
struct Reply {
  enum class Framing { Length, Chunked, Close };
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Framing framing = Framing::Length;
};

// The bytes of `reply` on the wire (status line with a reason phrase).
std::string render_reply(const Reply& reply);

// Brotli-compresses `bytes`.
std::string brotli_compress(std::string_view bytes);

// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, one thread per
// connection, with keep-alive. The handler may block (each connection has
// its own thread) and may be called from several threads at once.
class TestServer {
 public:
  using Handler = std::function<Reply(const ServedRequest&)>;

  explicit TestServer(Handler handler);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;
  TestServer(TestServer&&) = delete;
  TestServer& operator=(TestServer&&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url(std::string_view path) const;
  [[nodiscard]] std::vector<ServedRequest> requests() const;
  [[nodiscard]] int connections() const { return connections_.load(); }

 private:
  void accept_loop();
  void serve(int fd, int connection);

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};

  mutable std::mutex mutex_;
  std::vector<ServedRequest> requests_;
  std::vector<int> open_fds_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace tuvo::testing
