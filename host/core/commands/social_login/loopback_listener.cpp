/*
 * Accepts browser connections on the loopback address and moves bytes over them with plain
 * blocking calls. A listener is opened first, then polled for one connection at a time; the
 * accepted Socket goes to read_first_line and afterwards to send_all. Each descriptor is held by a
 * Socket, so an early return closes it. Failures to open or accept carry the system's message,
 * while a failed read gives nothing and a failed write just stops.
 */
#include "commands/social_login/loopback_listener.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace tuvo::commands::social {
namespace {

constexpr int kBacklog = 128;
constexpr std::size_t kReadBuffer = 8192;

http::Failure os_error(int code) { return http::Failure{std::system_category().message(code)}; }

}  // namespace

void Socket::close() {
  if (fd_ >= 0) ::close(fd_);
  // Forgetting the number makes a second close harmless; otherwise the destructor could close a
  // descriptor that the system has since given to something else.
  fd_ = -1;
}

http::Result<LoopbackListener> LoopbackListener::open() {
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket.valid()) return os_error(errno);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port, which getsockname reads back below once bind has
  // chosen it.
  address.sin_port = 0;
  if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket.fd(), kBacklog) != 0) {
    return os_error(errno);
  }
  socklen_t length = sizeof address;
  if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return os_error(errno);
  }
  return LoopbackListener(std::move(socket), ntohs(address.sin_port));
}

http::Result<std::optional<Socket>> LoopbackListener::accept_within(
    std::chrono::milliseconds wait) {
  pollfd waiting{socket_.fd(), POLLIN, 0};
  // poll treats a negative timeout as no limit, so `wait` must not be negative.
  const int ready = ::poll(&waiting, 1, static_cast<int>(wait.count()));
  if (ready < 0 && errno != EINTR) return os_error(errno);
  if (ready <= 0) return std::optional<Socket>{};
  // Accepted sockets start out blocking: reads wait, up to their limit.
  const int fd = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) {
    // Nothing waiting after all, a signal, or a peer that gave up before
    // being accepted: just try again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) {
      return std::optional<Socket>{};
    }
    return os_error(errno);
  }
  return std::optional<Socket>{Socket(fd)};
}

std::optional<std::string> read_first_line(const Socket& connection,
                                           std::chrono::milliseconds read_limit,
                                           std::size_t max_line) {
  timeval limit{};
  // The limit is split into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us. A
  // limit of zero would turn the timeout off.
  limit.tv_sec = static_cast<time_t>(read_limit.count() / 1000);
  limit.tv_usec = static_cast<suseconds_t>((read_limit.count() % 1000) * 1000);
  if (::setsockopt(connection.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) {
    return std::nullopt;
  }
  std::string line;
  std::array<char, kReadBuffer> buffer{};
  for (;;) {
    const ssize_t n = ::recv(connection.fd(), buffer.data(), buffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;  // includes the read limit running out
    if (n == 0) return line;         // the stream ended: what came is the line
    const std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
    const auto feed = chunk.find('\n');
    // The line feed is kept, and whatever follows it in the chunk, such as header lines, is
    // dropped.
    line.append(chunk.substr(0, feed == std::string_view::npos ? chunk.size() : feed + 1));
    if (feed != std::string_view::npos) return line;
    // Checked after each chunk without a line feed, so the text held never exceeds max_line by
    // more than one buffer.
    if (line.size() > max_line) return std::nullopt;
  }
}

void send_all(const Socket& connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would by default end the process. send may take only part of the bytes, hence the loop.
    const ssize_t n = ::send(connection.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace tuvo::commands::social
