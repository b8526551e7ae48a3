#pragma once
// Starts the real tuvo-server binary on an ephemeral port with a fresh data folder (and so a
// fresh database), the way the end-to-end tests do. Stops it (SIGTERM) and removes the folder
// when destroyed.
//
//   tuvo::test::TestServer server;                       // started
//   tuvo::test::HttpClient client(server.origin());
//   client.register_user("a@example.com");
#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tuvo::test {

struct TestServerOptions {
  std::vector<std::string> args;  // extra flags, e.g. {"--google-client-id", "x"}
  std::vector<std::pair<std::string, std::string>> env;
  bool start = true;
};

// Options with extra flags only: TestServer server(with_args({"--web", dir}));
inline TestServerOptions with_args(std::vector<std::string> args) {
  TestServerOptions o;
  o.args = std::move(args);
  return o;
}

class TestServer {
 public:
  explicit TestServer(TestServerOptions options = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  void start();
  // Sends SIGTERM and waits; answers the exit status (0 for a clean shutdown), -signal when the
  // process died of a signal.
  int stop(int signal_number = 15);
  // Stops and starts again with the same data folder (a new port).
  void restart();

  const std::string& origin() const { return origin_; }
  unsigned short port() const { return port_; }
  // The server's process id while it runs.
  pid_t pid() const { return pid_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  std::filesystem::path database_path() const { return data_dir_ / "tuvo.db"; }
  // What the server wrote to stderr (logs) so far.
  std::string log() const;

  // Mail written to DATA/mail for this address, oldest first (whole .eml texts).
  std::vector<std::string> mails_to(const std::string& address) const;
  // The first link in the latest mail to the address whose path starts with `path`
  // (e.g. "/reset-password"), or nothing.
  std::optional<std::string> latest_link(const std::string& address, const std::string& path) const;
  // The `token` query value of that link.
  std::optional<std::string> latest_token(const std::string& address,
                                          const std::string& path) const;

  // Runs SQL against the database directly (e.g. to expire a token).
  void sql(const std::string& statement) const;
  // Runs a query; each row's columns as text (NULL as "NULL").
  std::vector<std::vector<std::string>> query(const std::string& statement) const;

 private:
  TestServerOptions options_;
  std::filesystem::path data_dir_;
  std::string origin_;
  unsigned short port_ = 0;
  pid_t pid_ = -1;
};

// Extracts the value of `key` from a URL's query.
std::optional<std::string> query_param(const std::string& url, const std::string& key);

}  // namespace tuvo::test
