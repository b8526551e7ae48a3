#pragma once
// The HTTP/1.1 server: asynchronous, keep-alive, a small pool of I/O threads. The only place that
// includes Boost.Beast and Boost.Asio (they are slow to compile).
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "http/access_log.hpp"
#include "http/request_handler.hpp"

namespace tuvo::http {

struct ServerOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 8787;  // 0 picks a free port
  std::size_t io_threads = 2;
  std::size_t header_limit = 16 * 1024;
  std::chrono::seconds idle_timeout{60};     // a keep-alive connection with no request is closed
  std::chrono::seconds request_timeout{30};  // reading one request or writing one answer
  std::chrono::milliseconds stream_keepalive{15000};  // comment lines on idle event streams
  std::size_t stream_queue_limit = 1024;              // chunks waiting for a slow stream reader
  std::chrono::milliseconds shutdown_grace{5000};
  // Open connections in all (lowered at start to fit the process's descriptor limit) and from
  // one client address; a connection over either is closed as soon as it is accepted. Event
  // streams may hold at most three quarters of the connections, so requests always find room.
  std::size_t max_connections = 1024;
  std::size_t max_connections_per_address = 256;
  // How long accepting pauses when the process runs out of descriptors.
  std::chrono::milliseconds accept_pause{100};
};

class Server {
 public:
  // Binds and listens at once; throws std::runtime_error with a readable reason on failure.
  Server(const ServerOptions& options, RequestHandler& handler, AccessLog& log);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::string bound_host() const;
  unsigned short bound_port() const;

  // Serves until stop() is called or SIGINT/SIGTERM arrives, then stops accepting, lets answers
  // in progress finish (up to the grace period), closes every connection and returns.
  void run();
  // Thread-safe; may be called before or during run().
  void stop();

  struct Impl;  // defined in server.cpp only

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tuvo::http
