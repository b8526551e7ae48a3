#include "store/sqlite/sqlite_database.hpp"

// SOCI declares the SQLite API inside namespace sqlite_api; do not include <sqlite3.h> directly.
#include <soci/sqlite3/soci-sqlite3.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "util/text.hpp"

namespace tuvo::store {

namespace {

// Each pooled connection is used by one thread at a time (a lease), so SQLite's per-connection
// mutex is not needed; without it every column read of a large result skips a lock and unlock.
// Must run before SQLite initialises; later calls are refused by SQLite and change nothing.
void use_multithread_mode() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite_api::sqlite3_config(SQLITE_CONFIG_MULTITHREAD); });
}

// Switching a new file to WAL needs it to itself for a moment, and SQLite answers "locked" at once
// rather than waiting when another process (a second instance starting at the same time) holds
// it: try again for a while.
void use_wal(soci::session& s) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (true) {
    try {
      s << "PRAGMA journal_mode = WAL";
      return;
    } catch (const std::exception& e) {
      if (std::string_view(e.what()).find("locked") == std::string_view::npos ||
          std::chrono::steady_clock::now() > deadline) {
        throw;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class SqliteDatabase final : public Database {
 public:
  SqliteDatabase(const std::string& path, std::size_t pool_size)
      : Database(Dialect::Sqlite, path, pool_size) {
    use_multithread_mode();
    if (path.find('"') != std::string::npos) {
      throw std::runtime_error("the database path must not contain a double quote");
    }
    const std::string connect = "db=\"" + path + "\" timeout=10 shared_cache=false";
    for (std::size_t i = 0; i < pool_size; ++i) {
      soci::session& s = pool().at(i);
      s.open(*soci::factory_sqlite3(), connect);
      use_wal(s);
      // An answered write is on disk: in WAL mode FULL syncs the log at every commit (NORMAL
      // only at checkpoints, so a power cut could lose commits already acknowledged).
      s << "PRAGMA synchronous = FULL";
      s << "PRAGMA foreign_keys = ON";
      s << "PRAGMA busy_timeout = 10000";
    }
  }

  void exec_script(soci::session& sql, const std::string& script) override {
    auto* backend = static_cast<soci::sqlite3_session_backend*>(sql.get_backend());
    char* error = nullptr;
    if (sqlite_api::sqlite3_exec(backend->conn_, script.c_str(), nullptr, nullptr, &error) !=
        SQLITE_OK) {
      std::string message = error != nullptr ? error : "unknown error";
      sqlite_api::sqlite3_free(error);
      throw std::runtime_error(message);
    }
  }

  void begin_write(soci::session& sql) override { sql.once << "BEGIN IMMEDIATE"; }

  bool is_unique_violation(const std::exception& e) const override {
    const std::string_view what = e.what();
    return what.find("UNIQUE constraint failed") != std::string_view::npos;
  }

  // A file on this machine: there is no connection to lose.
  bool connected(soci::session&) override { return true; }

 protected:
  void prepare_lease(soci::session&) override {}
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path, std::size_t pool_size) {
  return std::make_unique<SqliteDatabase>(path, pool_size);
}

}  // namespace tuvo::store
