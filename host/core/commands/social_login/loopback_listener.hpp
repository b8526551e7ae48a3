#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "http/result.hpp"

namespace tuvo::commands::social {

// An owned file descriptor.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { close(); }
  Socket(Socket&& other) noexcept : fd_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept {
    if (this != &other) {
      close();
      fd_ = other.release();
    }
    return *this;
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  void close();

 private:
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  int fd_ = -1;
};

// A TCP listener on 127.0.0.1 and a port the system picks, non-blocking.
class LoopbackListener {
 public:
  // Fails with the operating system's words.
  static http::Result<LoopbackListener> open();

  [[nodiscard]] int port() const { return port_; }

  // Waits up to `wait` for a connection. Nothing when none came (or a signal
  // interrupted); a Failure for any other accept error.
  http::Result<std::optional<Socket>> accept_within(std::chrono::milliseconds wait);

  void close() { socket_.close(); }

 private:
  LoopbackListener(Socket socket, int port) : socket_(std::move(socket)), port_(port) {}
  Socket socket_;
  int port_ = 0;
};

// Reads the first line of the request on `connection` (through the line feed,
// or up to the end of the stream), giving up after `read_limit` without data.
// Nothing when reading fails or the line grows past `max_line` bytes.
std::optional<std::string> read_first_line(const Socket& connection,
                                           std::chrono::milliseconds read_limit,
                                           std::size_t max_line);

// Writes all of `bytes`; failures are ignored (the browser went away).
void send_all(const Socket& connection, std::string_view bytes);

}  // namespace tuvo::commands::social
