/*
 * Wraps the POSIX socket calls that the small test servers are built on. A server polls the
 * listener in short waits so it can notice a stop flag, reads one request from the accepted
 * connection and writes one answer. Failures while setting up the listener throw; later ones come
 * back as -1, as an empty optional or as an early return.
 */
#include "support/loopback_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace tuvo::test {

namespace {

// The cast is needed because tolower is undefined for negative char values.
std::string lower(std::string text) {
  for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// Limit on bytes gathered while the blank line that ends the head has not been found; the body is
// not counted against it.
constexpr std::size_t kMaxHead = 65536;

}  // namespace

LoopbackListener::LoopbackListener(const std::string& who) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error(who + ": no socket");
  const int yes = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0) {
    ::close(fd_);
    throw std::runtime_error(who + ": cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(fd_); }

int LoopbackListener::accept_within(int wait_ms) const {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, wait_ms) <= 0) return -1;
  // Close-on-exec keeps the connection out of server processes that tests launch; an inherited
  // copy would hold it open after this side closes it.
  return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

std::optional<std::string> LoopbackRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// Gathers bytes until the head and the announced body are both there. The wait applies to each
// poll, so it starts anew with every piece that arrives. Without a Content-Length the body is
// taken as empty.
std::optional<LoopbackRequest> read_request(int client, int wait_ms) {
  std::string data;
  char buffer[8192];
  std::size_t head_end = std::string::npos;
  LoopbackRequest request;
  std::size_t length = 0;
  for (;;) {
    if (head_end == std::string::npos) {
      head_end = data.find("\r\n\r\n");
      if (head_end == std::string::npos && data.size() > kMaxHead) return std::nullopt;
      if (head_end != std::string::npos) {
        const auto first_end = data.find("\r\n");
        const std::string first = data.substr(0, first_end);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is "GET" and the path
        // "/a". A query string stays part of the path.
        const auto sp1 = first.find(' ');
        const auto sp2 = first.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return std::nullopt;
        request.method = first.substr(0, sp1);
        request.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // The last header line ends at `head_end` itself, so each line has a terminator to find.
        // With no headers, `at` starts beyond `head_end` and the loop is skipped.
        for (std::size_t at = first_end + 2; at < head_end;) {
          const auto end = data.find("\r\n", at);
          const std::string line = data.substr(at, end - at);
          if (const auto colon = line.find(':'); colon != std::string::npos) {
            request.headers.emplace_back(lower(line.substr(0, colon)),
                                         trimmed(line.substr(colon + 1)));
          }
          at = end + 2;
        }
        if (const auto given = request.header("content-length")) length = std::stoul(*given);
      }
    }
    // The 4 is the blank-line marker "\r\n\r\n" between head and body.
    if (head_end != std::string::npos && data.size() >= head_end + 4 + length) break;
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return std::nullopt;
    const auto n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    data.append(buffer, std::size_t(n));
  }
  request.body = data.substr(head_end + 4, length);
  return request;
}

void send_all(int client, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed peer into an error instead of a SIGPIPE that would end the test process.
    const auto n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += std::size_t(n);
  }
}

}  // namespace tuvo::test
