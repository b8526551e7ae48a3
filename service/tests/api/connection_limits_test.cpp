// Connection limits: in all, per client address, event streams per session and in all, and what
// the service does when the process runs out of file descriptors.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/http_client.hpp"
#include "support/sse_client.hpp"
#include "support/test_server.hpp"

namespace tuvo::test {
namespace {

using namespace std::chrono_literals;

// A plain TCP connection to the server from a chosen loopback address (127.0.0.1, 127.0.0.2, ...).
class RawConnection {
 public:
  RawConnection(unsigned short port, const char* from = "127.0.0.1")
      : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    // Without a receive timeout, a server that neither answers nor closes would hang the test.
    timeval timeout{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  ~RawConnection() { ::close(fd_); }
  // A copy would close the same descriptor twice.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // The status line of GET /api/health on this connection; empty when the server closed it.
  std::string health() { return ask_health() ? status_line() : std::string(); }

  bool ask_health() {
    if (!connected_) return false;
    const std::string request = "GET /api/health HTTP/1.1\r\nHost: t\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the whole test process.
    return ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) >= 0;
  }

  // The next answer's status line, waiting at most `wait`; empty when none came or it closed.
  std::string status_line(std::chrono::milliseconds wait = 5s) {
    // timeval wants seconds and microseconds apart: 300 ms becomes 0 s and 300,000 µs. A wait of
    // zero would mean no timeout at all, so callers must pass more than that.
    timeval timeout{static_cast<time_t>(wait.count() / 1000),
                    static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[512];
    const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
    // Zero means the server closed the connection, and a negative value means a timeout or an
    // error. Callers see both as an empty line.
    if (n <= 0) return {};
    const std::string text(buffer, static_cast<std::size_t>(n));
    return text.substr(0, text.find("\r\n"));
  }

 private:
  int fd_;
  bool connected_ = false;
};

constexpr const char* kOk = "HTTP/1.1 200 OK";

// Until `probe` answers true, for at most 10 seconds.
template <class Probe>
bool eventually(Probe probe) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The deadline is checked between probes only, so a slow probe can carry the wait past ten
  // seconds.
  while (std::chrono::steady_clock::now() < deadline) {
    if (probe()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// Opens connections and keeps them open for as long as the returned vector holds them. The health
// request on each matters: connect() can succeed while the connection is still queued in the
// kernel, but an answer proves that the server has accepted it.
std::vector<std::unique_ptr<RawConnection>> open_idle(unsigned short port, int count,
                                                      const char* from) {
  std::vector<std::unique_ptr<RawConnection>> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(std::make_unique<RawConnection>(port, from));
    EXPECT_EQ(out.back()->health(), kOk) << "connection " << i << " from " << from;
  }
  return out;
}

TEST(ConnectionLimits, PerClientAddress) {
  TestServer server(with_args({"--max-connections-per-address", "3"}));
  auto held = open_idle(server.port(), 3, "127.0.0.1");
  // The temporary connection closes at the end of its statement, so it takes no place in the
  // checks that follow.
  EXPECT_EQ(RawConnection(server.port(), "127.0.0.1").health(), "") << "a fourth from one address";
  EXPECT_EQ(RawConnection(server.port(), "127.0.0.2").health(), kOk) << "another address";
  // Destroying the last connection frees a place, but the server learns of it a little later,
  // hence the polling.
  held.pop_back();
  EXPECT_TRUE(eventually([&] { return RawConnection(server.port()).health() == kOk; }));
  EXPECT_NE(server.log().find("connection limit per address reached"), std::string::npos);
}

TEST(ConnectionLimits, InAllANewConnectionWaitsForRoomInsteadOfBeingDropped) {
  TestServer server(with_args({"--max-connections", "4"}));
  // Two connections from each of two addresses fill all four places.
  auto held = open_idle(server.port(), 2, "127.0.0.1");
  auto more = open_idle(server.port(), 2, "127.0.0.2");
  // The kernel completes the connection before the server accepts it, so connecting and sending
  // both succeed here. The request waits in the socket's buffer.
  RawConnection waiting(server.port(), "127.0.0.3");
  ASSERT_TRUE(waiting.ask_health());
  EXPECT_EQ(waiting.status_line(300ms), "") << "answered while every connection was taken";
  more.pop_back();
  // Nothing is sent again: the answer is to the request made before there was room.
  EXPECT_EQ(waiting.status_line(), kOk) << "answered once a connection closed";
  EXPECT_NE(server.log().find("new connections wait until one closes"), std::string::npos);
}

TEST(ConnectionLimits, EventStreamsPerSessionCloseTheOldestFirst) {
  TestServer server(with_args({"--max-streams-per-session", "2"}));
  HttpClient ada(server.origin());
  ada.register_user("ada@example.com");
  SseClient first(server.origin(), *ada.session);
  ASSERT_TRUE(first.wait_until_open());
  SseClient second(server.origin(), *ada.session);
  ASSERT_TRUE(second.wait_until_open());
  // Two streams are within the limit, so the first must still be open before the third arrives.
  // Checks that a stream stays open use a short wait, since they always take the full time when
  // they pass.
  EXPECT_FALSE(first.wait_until_closed(100ms));
  SseClient third(server.origin(), *ada.session);
  ASSERT_TRUE(third.wait_until_open());
  EXPECT_TRUE(first.wait_until_closed());
  EXPECT_FALSE(second.wait_until_closed(100ms));
  EXPECT_FALSE(third.wait_until_closed(100ms));
}

TEST(ConnectionLimits, EventStreamsLeaveAQuarterOfTheConnectionsToRequests) {
  TestServer server(with_args({"--max-connections", "8"}));
  HttpClient ada(server.origin());
  ada.register_user("ada@example.com");
  std::vector<std::unique_ptr<SseClient>> streams;
  // Three quarters of 8 connections is 6, so these streams are all accepted and the next one is
  // refused with 503.
  for (int i = 0; i < 6; ++i) {
    streams.push_back(std::make_unique<SseClient>(server.origin(), *ada.session));
    ASSERT_TRUE(streams.back()->wait_until_open()) << "stream " << i;
  }
  SseClient refused(server.origin(), *ada.session);
  EXPECT_TRUE(refused.wait_until_closed());
  EXPECT_EQ(refused.status(), 503);
  // Ordinary requests still get through with the streams at their limit.
  EXPECT_EQ(ada.get("/health").status, 200);
}

TEST(ConnectionLimits, OutOfDescriptorsPausesAcceptingAndLogsOnce) {
  TestServer server;
  // Leave the running server no descriptor to spare.
  const auto fds = std::distance(
      std::filesystem::directory_iterator("/proc/" + std::to_string(server.pid()) + "/fd"),
      std::filesystem::directory_iterator{});
  rlimit before{};
  ASSERT_EQ(::prlimit(server.pid(), RLIMIT_NOFILE, nullptr, &before), 0);
  // The limit bounds descriptor numbers, so with the open ones numbered without holes, one more
  // than their count leaves room for a single accept. Keeping the hard limit lets the test raise
  // the soft one again without privileges.
  const rlimit tight{static_cast<rlim_t>(fds + 1), before.rlim_max};  // the soft limit only
  ASSERT_EQ(::prlimit(server.pid(), RLIMIT_NOFILE, &tight, nullptr), 0);

  std::vector<std::unique_ptr<RawConnection>> held;
  // All eight connect, because the kernel queues those the server can't accept.
  for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<RawConnection>(server.port()));
  EXPECT_EQ(held[0]->health(), kOk) << "the one descriptor left";
  EXPECT_TRUE(eventually([&] { return server.log().find("pausing") != std::string::npos; }));
  // Connections keep arriving while none can be accepted: still one line.
  for (int i = 0; i < 20; ++i) held.push_back(std::make_unique<RawConnection>(server.port()));
  std::this_thread::sleep_for(500ms);  // several pauses' worth of retries
  const auto log = server.log();
  // The first and last match are at the same place, so the line was logged exactly once.
  EXPECT_EQ(log.find("pausing"), log.rfind("pausing")) << log;

  // The limit goes back up before the connections close, and then the server must recover by
  // itself, without a restart.
  ASSERT_EQ(::prlimit(server.pid(), RLIMIT_NOFILE, &before, nullptr), 0);
  held.clear();
  EXPECT_TRUE(eventually([&] { return RawConnection(server.port()).health() == kOk; }));
  EXPECT_NE(server.log().find("accepting connections again"), std::string::npos);
}

}  // namespace
}  // namespace tuvo::test
