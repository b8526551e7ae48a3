/*
 * Serves HTTP/1.1 to tests over loopback and records what it reads. The constructor binds, learns
 * its port and starts an accept thread, which gives each connection a worker. A worker reads a
 * request, records it, calls the handler and writes the Reply, over and over until the connection
 * ends. One mutex guards the recorded requests, the open descriptors and the worker list, while
 * the stop flag and the connection count are atomic. Destruction shuts the sockets down to wake
 * blocked threads and then joins them, so a handler that does not return holds it up.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "strings.hpp"

namespace tuvo::testing {

// One request as the server read it off the wire.
struct ServedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower case, in order
  std::string body;
  // Stays true for an announced length of 0, which tells an empty body from no body at all.
  bool has_body = false;  // a Content-Length or chunked body was announced
  // Counted from 1 by the accept loop. Equal numbers on two requests mean that the client reused
  // the connection.
  int connection = 0;     // which accepted connection carried it

  [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
  [[nodiscard]] std::size_t count(std::string_view name) const;
};

// Writes one piece of a streamed body; false once the client has gone.
using StreamWrite = std::function<bool(std::string_view)>;

// A response to write back. Framing says how the body's end is marked.
struct Reply {
  // Close adds no length and makes the server end the connection after the body. A reply with
  // `stream` set is sent chunked whatever is chosen here.
  enum class Framing { Length, Chunked, Close };
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Framing framing = Framing::Length;
  // When set, the body (chunked; `body` unused) is written by this function
  // on the connection's thread, one chunk per piece, and ends when it
  // returns. It must return once a write fails or the server is stopping.
  std::function<void(const StreamWrite& write)> stream = {};
};

// The bytes of `reply` on the wire, with a reason phrase and framing headers.
inline std::string render_reply(const Reply& reply);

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
  // A worker takes its descriptor out of this list under the lock before closing it, so the
  // destructor never shuts down a number that the system has already given to something else.
  std::vector<int> open_fds_;
  // Threads of ended connections stay here too and are joined only on destruction.
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

// ---- implementation (header-only, so every test and benchmark can use it) ----

namespace server_detail {

// Changes ASCII letters only, independent of the locale, which is enough for header names and the
// tokens compared here.
inline std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The result is a view into the argument, so the text behind it must outlive the result.
inline std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

inline const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    // Other codes still go out with their own number; only the phrase is generic.
    default:
      return "Status";
  }
}

// One send may take only part of the bytes, so the rest is sent in further rounds. MSG_NOSIGNAL
// turns a vanished client into a false return instead of a SIGPIPE that would end the test
// program. After false, some bytes may already have gone out.
inline bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads from `fd` into `buffer` until `buffer` holds at least `size` bytes.
inline bool fill(int fd, std::string& buffer, std::size_t size) {
  char chunk[16384];
  // Nothing is read if the buffer already holds enough. A read may also bring more than asked for,
  // and the surplus stays in the buffer for whatever is parsed next.
  while (buffer.size() < size) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

// The buffer is searched before each read, so bytes left from earlier are used first, and a marker
// split between two reads is found once both halves are in. On success `at` is the marker's
// offset, and nothing has been removed from the buffer.
inline bool read_until(int fd, std::string& buffer, std::string_view marker, std::size_t& at) {
  char chunk[16384];
  for (;;) {
    at = buffer.find(marker);
    if (at != std::string::npos) return true;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

// Reads a chunked body from the front of `buffer` (refilling from `fd`).
inline bool read_chunked(int fd, std::string& buffer, std::string& body) {
  for (;;) {
    std::size_t eol = 0;
    if (!read_until(fd, buffer, "\r\n", eol)) return false;
    // The size is hexadecimal, and parsing stops at the first other character, so "1a;x" gives 26
    // and a chunk extension is ignored.
    const std::size_t size = std::stoul(buffer.substr(0, eol), nullptr, 16);
    buffer.erase(0, eol + 2);
    if (size == 0) {
      // The line of size 0 is followed by one empty line. It has to be consumed as well, or it
      // would end up in front of the next request on this connection.
      std::size_t end = 0;
      if (!read_until(fd, buffer, "\r\n", end)) return false;
      buffer.erase(0, end + 2);  // no trailers expected
      return true;
    }
    // The two extra bytes are the line break after the chunk's data. They are waited for and
    // erased but not added to the body.
    if (!fill(fd, buffer, size + 2)) return false;
    body.append(buffer, 0, size);
    buffer.erase(0, size + 2);
  }
}

}  // namespace server_detail

// Stored names are already lower case, so only the asked name is converted. With repeated headers
// the first value is returned; count() shows whether there are more.
inline std::optional<std::string> ServedRequest::header(std::string_view name) const {
  const std::string key = server_detail::lower(name);
  for (const auto& [n, v] : headers) {
    if (n == key) return v;
  }
  return std::nullopt;
}

inline std::size_t ServedRequest::count(std::string_view name) const {
  const std::string key = server_detail::lower(name);
  return static_cast<std::size_t>(
      std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return h.first == key; }));
}

// Each framing adds its own header after those of the reply, so a handler that sets Content-Length
// or Transfer-Encoding itself would send it twice.
inline std::string render_reply(const Reply& reply) {
  std::string out = cat("HTTP/1.1 ", std::to_string(reply.status), " ",
                        server_detail::reason(reply.status), "\r\n");
  for (const auto& [name, value] : reply.headers) out += cat(name, ": ", value, "\r\n");
  switch (reply.framing) {
    case Reply::Framing::Length:
      out += cat("Content-Length: ", std::to_string(reply.body.size()), "\r\n\r\n", reply.body);
      break;
    case Reply::Framing::Chunked: {
      out += "Transfer-Encoding: chunked\r\n\r\n";
      // Several chunks, so the client has to put the body together.
      std::size_t at = 0;
      while (at < reply.body.size()) {
        // A body of 20 bytes goes out as chunks of 7, 7 and 6.
        const std::size_t n = std::min<std::size_t>(7, reply.body.size() - at);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        out += size;
        out.append(reply.body, at, n);
        out += "\r\n";
        at += n;
      }
      // For an empty body this is all that follows the headers. serve() cuts exactly these five
      // bytes off when it starts a stream, so the two must change together.
      out += "0\r\n\r\n";
      break;
    }
    case Reply::Framing::Close:
      out += cat("Connection: close\r\n\r\n", reply.body);
      break;
  }
  return out;
}

inline TestServer::TestServer(Handler handler) : handler_(std::move(handler)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, and getsockname below reads back which one it was.
  address.sin_port = 0;
  // The descriptor is closed by hand on failure, because the destructor does not run for an object
  // whose constructor throws.
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 4096) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, when the port is known and nothing after it can throw. acceptor_ is also the
  // last member, so everything the thread uses already exists.
  acceptor_ = std::thread([this] { accept_loop(); });
}

inline TestServer::~TestServer() {
  // The flag is set before the shutdown that wakes accept4, so the loop finds it set. Once the
  // acceptor is joined, no further worker can be added.
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  acceptor_.join();
  ::close(listen_fd_);
  // The threads are moved out so that they can be joined without the lock. Each worker takes
  // mutex_ on its way out, and joining while holding it would deadlock.
  std::vector<std::thread> workers;
  {
    const std::lock_guard lock(mutex_);
    // Shut down, not closed: this wakes a worker blocked in recv or send, and the worker still
    // closes the descriptor itself.
    for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
}

inline std::string TestServer::url(std::string_view path) const {
  return cat("http://127.0.0.1:", std::to_string(port_), path);
}

// Returns a copy, since workers may add requests while the caller looks at the list.
inline std::vector<ServedRequest> TestServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

inline void TestServer::accept_loop() {
  while (!stopping_) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // An interrupted call or a client that left before being accepted is no reason to stop. Any
      // other error ends the loop, including the one that follows the destructor's shutdown.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // Without TCP_NODELAY small streamed pieces could be held back until earlier data is
    // acknowledged, which would disturb tests that depend on timing.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const int connection = ++connections_;
    const std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    // The descriptor and its worker are added under one lock. The worker cannot remove the
    // descriptor before it is listed, and the destructor sees both or neither.
    open_fds_.push_back(fd);
    workers_.emplace_back([this, fd, connection] { serve(fd, connection); });
  }
}

inline void TestServer::serve(int fd, int connection) {
  // Kept across requests: bytes read past the end of one request are the start of the next.
  std::string buffer;
  for (;;) {
    std::size_t head_end = 0;
    if (!server_detail::read_until(fd, buffer, "\r\n\r\n", head_end)) break;
    const std::string head = buffer.substr(0, head_end);
    buffer.erase(0, head_end + 4);

    ServedRequest request;
    request.connection = connection;
    // A head without headers has no line break, so this is npos, the request line is the whole
    // head and the loop below is skipped.
    std::size_t line_end = head.find("\r\n");
    const std::string request_line = head.substr(0, line_end);
    const auto first_space = request_line.find(' ');
    const auto second_space = request_line.find(' ', first_space + 1);
    request.method = request_line.substr(0, first_space);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target starts at 4 and is 6 - 3 - 1
    // = 2 characters long.
    request.target = request_line.substr(first_space + 1, second_space - first_space - 1);
    while (line_end != std::string::npos) {
      const std::size_t start = line_end + 2;
      line_end = head.find("\r\n", start);
      // On the last header line_end is npos, and substr cuts the huge count down to what is left.
      const std::string line = head.substr(start, line_end - start);
      const auto colon = line.find(':');
      // line_end has already moved on, so skipping a line without a colon cannot loop forever.
      if (colon == std::string::npos) continue;
      request.headers.emplace_back(
          server_detail::lower(line.substr(0, colon)),
          std::string(server_detail::trim(std::string_view(line).substr(colon + 1))));
    }
    if (auto length = request.header("content-length")) {
      request.has_body = true;
      const std::size_t size = std::stoul(*length);
      // If the client leaves in the middle of a body, the connection ends and the request is
      // neither recorded nor handled.
      if (!server_detail::fill(fd, buffer, size)) break;
      request.body = buffer.substr(0, size);
      buffer.erase(0, size);
    } else if (server_detail::lower(request.header("transfer-encoding").value_or("")) ==
               "chunked") {
      request.has_body = true;
      if (!server_detail::read_chunked(fd, buffer, request.body)) break;
    }
    {
      // Recorded before the handler runs, so a test can see the request while the handler still
      // blocks. The lock is released first, which lets the handler call requests() itself.
      const std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const Reply reply = handler_(request);
    if (reply.stream) {
      Reply head = reply;
      head.framing = Reply::Framing::Chunked;
      head.body.clear();
      std::string bytes = render_reply(head);
      // Rendering an empty chunked body ends in "0\r\n\r\n". Dropping those five bytes leaves the
      // headers and their blank line, ready for the first piece.
      bytes.resize(bytes.size() - 5);  // without the empty body's last chunk
      bool open = server_detail::send_all(fd, bytes);
      reply.stream([&](std::string_view piece) {
        // An empty piece is skipped because a chunk of size 0 would end the body. Once a send has
        // failed, later pieces are not tried and the writer keeps getting false.
        if (!open || piece.empty()) return open;
        char size[24];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        open = server_detail::send_all(fd, cat(size, "\r\n", piece, "\r\n"));
        return open;
      });
      // The closing chunk tells the client that the body is complete. After it the connection
      // stays up for the next request.
      if (!open || !server_detail::send_all(fd, "0\r\n\r\n")) break;
      continue;
    }
    if (!server_detail::send_all(fd, render_reply(reply))) break;
    // With Close framing the end of the connection is what marks the end of the body, so the
    // worker has to leave the loop here.
    if (reply.framing == Reply::Framing::Close ||
        server_detail::lower(request.header("connection").value_or("")) == "close") {
      break;
    }
  }
  const std::lock_guard lock(mutex_);
  std::erase(open_fds_, fd);
  ::close(fd);
}

}  // namespace tuvo::testing
