#pragma once
// Starts the real tuvo-server binary on an ephemeral port with a fresh data folder (and so a
// fresh database), the way the end-to-end tests do. Stops it (SIGTERM) and removes the folder
// when destroyed.
//
// With TUVO_TEST_POSTGRES set (a postgresql:// URL, or a file holding one, as
// scripts/test-postgres writes), every server gets a fresh schema in that PostgreSQL database
// instead of a SQLite file, dropped again when the server object goes; sql() and query() then run
// there.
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
  // Run on this database (another server's database_url(), a SQLite path or a PostgreSQL URL)
  // instead of a fresh one; it is left in place afterwards.
  std::string database;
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
  // The --database the server runs on: the SQLite file, or its PostgreSQL URL.
  const std::string& database_url() const { return database_url_; }
  bool on_postgres() const { return !postgres_schema_.empty(); }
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
  std::string postgres_schema_;  // empty on SQLite
  std::string database_url_;
  std::string origin_;
  unsigned short port_ = 0;
  pid_t pid_ = -1;
};

// The PostgreSQL database the API tests run on (TUVO_TEST_POSTGRES), or nothing: tests run on
// SQLite.
std::optional<std::string> test_postgres_url();

// A new, empty schema in the test PostgreSQL database; answers its name. The URL that selects it
// for the service is `postgres_schema_url(base, name)`.
std::string create_postgres_schema(const std::string& base_url);
void drop_postgres_schema(const std::string& base_url, const std::string& schema);
std::string postgres_schema_url(const std::string& base_url, const std::string& schema);

// Runs SQL on a database given as the service's --database (a SQLite path or a PostgreSQL URL);
// each row's columns as text (NULL as "NULL").
std::vector<std::vector<std::string>> query_database(const std::string& database,
                                                     const std::string& statement);

// Runs the tuvo-server binary with `args` to completion (e.g. a one-off command); answers its exit
// code and everything it printed, stdout and stderr together.
struct CommandResult {
  int exit_code = -1;
  std::string output;
};
CommandResult run_server_command(const std::vector<std::string>& args);

// Extracts the value of `key` from a URL's query.
std::optional<std::string> query_param(const std::string& url, const std::string& key);

}  // namespace tuvo::test
