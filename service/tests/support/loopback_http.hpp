#pragma once
// The pieces the tests' small HTTP servers share: a listening socket on 127.0.0.1 (a free port),
// reading one request (head and a Content-Length body) and writing an answer.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tuvo::test {

class LoopbackListener {
 public:
  // `who` names the server in the error thrown when no socket can listen.
  explicit LoopbackListener(const std::string& who);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  unsigned short port() const { return port_; }
  // The next connection if one arrives within `wait_ms`, else -1; the caller closes it.
  int accept_within(int wait_ms) const;

 private:
  int fd_ = -1;
  unsigned short port_ = 0;
};

struct LoopbackRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;

  // The first header of that (lower-case) name.
  std::optional<std::string> header(const std::string& name) const;
};

// Reads one request; none when the peer goes quiet for `wait_ms` or closes early.
std::optional<LoopbackRequest> read_request(int client, int wait_ms);

// Writes all of `data` (stops early when the peer has gone).
void send_all(int client, const std::string& data);

}  // namespace tuvo::test
