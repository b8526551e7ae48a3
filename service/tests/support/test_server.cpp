/*
 * Runs the real server binary as a child process, with a temporary data directory and a database
 * of its own unless the test names one. Starting forks the binary, waits for its first output line
 * and takes the address from it; stopping signals the child and reaps it. The database is a file
 * in the data directory or a fresh schema in a PostgreSQL database, and queries go to it directly,
 * past the server. Mail is read back from files in the data directory, from which links and tokens
 * are picked out.
 */
#include "support/test_server.hpp"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tuvo::test {

namespace fs = std::filesystem;

namespace {

fs::path make_temp_dir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/tuvo-server-test-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return fs::path(buf.data());
}

// Gives an empty string when the file cannot be opened. Binary mode keeps the "\r\n" line ends
// that mails_to() searches for.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads one line from `fd` within `timeout`.
std::string read_line(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("the server did not start in time");
    pollfd p{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
    // give up.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char c = 0;
    // One byte at a time, so nothing after the newline is taken from the pipe. End of file here
    // means that the child has closed its output.
    const auto n = ::read(fd, &c, 1);
    if (n <= 0) throw std::runtime_error("the server exited before listening");
    if (c == '\n') return line;
    line.push_back(c);
  }
}

struct PgConnection {
  explicit PgConnection(const std::string& url) : conn(PQconnectdb(url.c_str())) {
    if (PQstatus(conn) != CONNECTION_OK) {
      // The message belongs to the connection, so it is copied before PQfinish. The connection is
      // finished here because a destructor does not run when its constructor throws.
      const std::string message = PQerrorMessage(conn);
      PQfinish(conn);
      throw std::runtime_error("cannot reach the test PostgreSQL database: " + message);
    }
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);  // "drop cascades to ..."
  }
  ~PgConnection() { PQfinish(conn); }
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Returns every value as text, with SQL NULL as "NULL", the same form query_sqlite() gives. The
  // result is cleared on both the error path and the normal one.
  std::vector<std::vector<std::string>> run(const std::string& statement) const {
    PGresult* result = PQexec(conn, statement.c_str());
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const std::string message = PQresultErrorMessage(result);
      PQclear(result);
      throw std::runtime_error("query failed: " + message);
    }
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < PQntuples(result); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < PQnfields(result); ++c) {
        row.emplace_back(PQgetisnull(result, r, c) ? "NULL" : PQgetvalue(result, r, c));
      }
      rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
  }

  PGconn* conn;
};

bool is_postgres_url(const std::string& text) {
  return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

std::vector<std::vector<std::string>> query_sqlite(const std::string& path,
                                                   const std::string& statement) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it must be closed as well.
    sqlite3_close(db);
    throw std::runtime_error("cannot open the test database");
  }
  // The running server may hold a lock on the same file, so wait up to five seconds for it before
  // failing.
  sqlite3_busy_timeout(db, 5000);
  std::vector<std::vector<std::string>> rows;
  char* error = nullptr;
  // The callback runs once per row. It captures nothing, so that it converts to the C function
  // pointer, and reaches `rows` through the void pointer.
  const int rc = sqlite3_exec(
      db, statement.c_str(),
      [](void* out, int n, char** values, char**) {
        auto* table = static_cast<std::vector<std::vector<std::string>>*>(out);
        std::vector<std::string> row;
        for (int i = 0; i < n; ++i) row.emplace_back(values[i] != nullptr ? values[i] : "NULL");
        table->push_back(std::move(row));
        return 0;
      },
      &rows, &error);
  std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("query failed: " + message);
  return rows;
}

}  // namespace

// None when the variable is unset or empty, which makes TestServer use its SQLite file. A value
// that is not a URL is read as a file name.
std::optional<std::string> test_postgres_url() {
  const char* value = std::getenv("TUVO_TEST_POSTGRES");
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::string text = value;
  if (!is_postgres_url(text)) {
    // A file that holds the URL (written when the test cluster started).
    text = read_file(text);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!is_postgres_url(text)) {
      throw std::runtime_error(
          "TUVO_TEST_POSTGRES names neither a postgresql:// URL nor a file "
          "holding one: " +
          std::string(value));
    }
  }
  return text;
}

std::string create_postgres_schema(const std::string& base_url) {
  static const char* digits = "0123456789abcdef";
  std::ifstream random("/dev/urandom", std::ios::binary);
  // The leading letter keeps the name valid as an unquoted identifier, whatever digits follow.
  // Sixteen random hex digits keep parallel test runs apart.
  std::string name = "t_";
  for (int i = 0; i < 16; ++i) {
    const auto byte = static_cast<unsigned char>(random.get());
    name.push_back(digits[byte % 16]);
  }
  PgConnection(base_url).run("CREATE SCHEMA " + name);
  return name;
}

void drop_postgres_schema(const std::string& base_url, const std::string& schema) {
  PgConnection(base_url).run("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
}

// Makes the schema the search path of each connection opened with this URL, so unqualified table
// names resolve inside it. "%3D" is an encoded "=", needed because the setting sits inside a query
// parameter. A URL that already has a "?" gets "&" instead.
std::string postgres_schema_url(const std::string& base_url, const std::string& schema) {
  const char separator = base_url.find('?') == std::string::npos ? '?' : '&';
  return base_url + separator + "options=-csearch_path%3D" + schema;
}

std::vector<std::vector<std::string>> query_database(const std::string& database,
                                                     const std::string& statement) {
  if (is_postgres_url(database)) return PgConnection(database).run(statement);
  return query_sqlite(database, statement);
}

// Runs the binary to its end and collects stdout and stderr together. The exit code is 127 when
// the binary could not be executed and -1 when a signal ended it.
CommandResult run_server_command(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const std::string binary = TUVO_SERVER_BINARY;
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into `all`, so it must not change from here on.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held its own write end, the read loop below would never see end of file.
  close(out[1]);
  CommandResult result;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(out[0]);
  int status = 0;
  // Reaped only after the output is drained: a child blocked on a full pipe would never exit.
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Returns the first match as it stands in the URL, without percent-decoding. In "?a=1&b", "a"
// gives "1", "b" gives an empty string and "c" gives none.
std::optional<std::string> query_param(const std::string& url, const std::string& key) {
  const auto q = url.find('?');
  if (q == std::string::npos) return std::nullopt;
  std::stringstream parts(url.substr(q + 1));
  std::string part;
  while (std::getline(parts, part, '&')) {
    const auto eq = part.find('=');
    if (part.substr(0, eq) == key) return eq == std::string::npos ? "" : part.substr(eq + 1);
  }
  return std::nullopt;
}

TestServer::TestServer(TestServerOptions options)
    : options_(std::move(options)), data_dir_(make_temp_dir()) {
  // The file in the data directory is the default. A database named in the options wins over it
  // and over the PostgreSQL setting, and no schema is created for it.
  database_url_ = database_path().string();
  if (!options_.database.empty()) {
    database_url_ = options_.database;
  } else if (const auto base = test_postgres_url()) {
    postgres_schema_ = create_postgres_schema(*base);
    database_url_ = postgres_schema_url(*base, postgres_schema_);
  }
  if (options_.start) start();
}

TestServer::~TestServer() {
  // The server goes first, since it still uses the directory and the schema removed below.
  if (pid_ > 0) stop();
  std::error_code ec;
  fs::remove_all(data_dir_, ec);
  if (on_postgres()) {
    // An exception leaving a destructor would end the whole test run.
    try {
      drop_postgres_schema(*test_postgres_url(), postgres_schema_);
    } catch (const std::exception&) {
      // The cluster is thrown away after the run anyway.
    }
  }
}

// Launches the child and returns once it has reported its address. The data directory, database
// and log carry over from an earlier run, so it can be called again after stop().
void TestServer::start() {
  if (pid_ > 0) throw std::logic_error("the server is already running");
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const std::string binary = TUVO_SERVER_BINARY;
  // Port 0 lets the system choose, so servers can run side by side; the actual port comes from the
  // first output line.
  std::vector<std::string> args = {binary,   "--listen",         "127.0.0.1:0",
                                   "--data", data_dir_.string(), "--password-hash-cost",
                                   "min",    "--workers",        "2"};
  if (database_url_ != database_path().string()) {
    args.push_back("--database");
    args.push_back(database_url_);
  }
  args.insert(args.end(), options_.args.begin(), options_.args.end());
  const auto log_path = data_dir_ / "server.log";

  // Everything the child needs is prepared before fork(): after it, only async-signal-safe calls.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const auto name = entry.substr(0, entry.find('='));
    // Inherited entries that the options also set are left out, so the child does not see two
    // values for one name.
    const bool overridden = std::any_of(options_.env.begin(), options_.env.end(),
                                        [&](const auto& kv) { return kv.first == name; });
    if (!overridden) env.push_back(entry);
  }
  for (const auto& [k, v] : options_.env) env.push_back(k + "=" + v);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string log_file = log_path.string();

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    // Appending keeps the log of earlier runs across a restart.
    const int log = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) dup2(log, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // With this copy closed, a child that dies early shows up as end of file at once instead of
  // after the full 60 seconds.
  close(out[1]);
  pid_ = pid;
  std::string line;
  try {
    line = read_line(out[0], std::chrono::seconds(60));
  } catch (...) {
    close(out[0]);
    // Kills and reaps the child and resets `pid_`, so the destructor does not try to stop it
    // again.
    stop(SIGKILL);
    throw std::runtime_error("tuvo-server did not start; its log:\n" + log());
  }
  close(out[0]);
  const std::string prefix = "tuvo-server listening on ";
  if (line.rfind(prefix, 0) != 0) throw std::runtime_error("unexpected first line: " + line);
  origin_ = line.substr(prefix.size());
  // Taken after the last colon, since the origin can hold earlier ones; an origin ending in
  // ":8123" gives 8123.
  port_ = static_cast<unsigned short>(std::stoi(origin_.substr(origin_.rfind(':') + 1)));
}

// Returns the exit code, or the negated signal number when a signal ended the process: SIGKILL
// gives -9. Does nothing and returns 0 when no server is running.
int TestServer::stop(int signal_number) {
  if (pid_ <= 0) return 0;
  kill(pid_, signal_number);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return -1;
}

// Data is kept but the port may change, so clients must take the origin again afterwards.
void TestServer::restart() {
  const int status = stop();
  if (status != 0)
    throw std::runtime_error("the server did not stop cleanly: " + std::to_string(status));
  start();
}

std::string TestServer::log() const { return read_file(data_dir_ / "server.log"); }

std::vector<std::string> TestServer::mails_to(const std::string& address) const {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a mail directory that does not exist yet yields no entries instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(data_dir_ / "mail", ec)) {
    if (entry.path().extension() == ".eml") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting by name gives the fixed order from which latest_link()
  // takes the last mail.
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (const auto& f : files) {
    auto text = read_file(f);
    // The whole header line must match, so an address that merely contains this one is not taken.
    // The second test covers a mail that begins with the To line.
    if (text.find("\r\nTo: " + address + "\r\n") != std::string::npos ||
        text.rfind("To: " + address + "\r\n", 0) == 0) {
      out.push_back(std::move(text));
    }
  }
  return out;
}

std::optional<std::string> TestServer::latest_link(const std::string& address,
                                                   const std::string& path) const {
  const auto mails = mails_to(address);
  // Only the last mail is searched; when it has no matching link, older mails are not tried.
  if (mails.empty()) return std::nullopt;
  static const std::regex link(R"(https?://[^\s]+)");
  const auto& text = mails.back();
  for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator();
       ++it) {
    const std::string url = it->str();
    const auto scheme_end = url.find("://") + 3;
    const auto path_start = url.find('/', scheme_end);
    // The host is ignored and `path` is compared as a prefix, so "/reset" matches "/reset?token=x"
    // and also "/reset-all".
    if (path_start != std::string::npos && url.compare(path_start, path.size(), path) == 0) {
      return url;
    }
  }
  return std::nullopt;
}

std::optional<std::string> TestServer::latest_token(const std::string& address,
                                                    const std::string& path) const {
  const auto link = latest_link(address, path);
  if (!link) return std::nullopt;
  return query_param(*link, "token");
}

std::vector<std::vector<std::string>> TestServer::query(const std::string& statement) const {
  return query_database(database_url_, statement);
}

// For statements run for their effect: rows are dropped, but a failure still throws.
void TestServer::sql(const std::string& statement) const {
  query_database(database_url_, statement);
}

}  // namespace tuvo::test
