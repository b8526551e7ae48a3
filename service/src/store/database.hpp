#pragma once
// The data-access layer's entry point: a pool of SOCI sessions over SQLite (now) or PostgreSQL
// (when built with it), and transactions around the work a handler does.
//
// Store functions take a `soci::session&` and use portable SQL (":name" placeholders, TEXT
// instants, INTEGER booleans, "INSERT ... ON CONFLICT"), so handlers never see the backend.
// Call read()/write() only from worker threads: they block.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include <soci/soci.h>

namespace tuvo::store {

enum class Dialect { Sqlite, Postgres };

class Database {
 public:
  // `url` is a SQLite file path (or "sqlite:<path>") or "postgresql://...". Opens `pool_size`
  // connections and configures them (SQLite: WAL, foreign keys, busy timeout).
  static std::unique_ptr<Database> open(const std::string& url, std::size_t pool_size);

  virtual ~Database() = default;
  Dialect dialect() const { return dialect_; }
  std::size_t pool_size() const { return pool_size_; }

  // Runs `work` with a pooled session outside any explicit transaction.
  template <class Work>
  auto read(Work&& work) {
    soci::session sql(*pool_);
    return work(sql);
  }

  // Runs `work` inside a write transaction (SQLite: BEGIN IMMEDIATE, so concurrent writers queue
  // instead of failing to upgrade a read lock). Commits when it returns, rolls back when it throws.
  template <class Work>
  auto write(Work&& work) {
    soci::session sql(*pool_);
    begin_write(sql);
    try {
      if constexpr (std::is_void_v<decltype(work(sql))>) {
        work(sql);
        sql.once << "COMMIT";
      } else {
        auto result = work(sql);
        sql.once << "COMMIT";
        return result;
      }
    } catch (...) {
      try {
        sql.once << "ROLLBACK";
      } catch (...) {
        // The original error matters more.
      }
      throw;
    }
  }

  // Executes a script of several statements (migrations).
  virtual void exec_script(soci::session& sql, const std::string& script) = 0;
  // Starts a write transaction in this dialect.
  virtual void begin_write(soci::session& sql) = 0;
  // True when `e` reports a uniqueness violation (e.g. an e-mail address already taken).
  virtual bool is_unique_violation(const std::exception& e) const = 0;

 protected:
  Database(Dialect dialect, std::size_t pool_size)
      : dialect_(dialect),
        pool_size_(pool_size),
        pool_(std::make_unique<soci::connection_pool>(pool_size)) {}
  soci::connection_pool& pool() { return *pool_; }

 private:
  Dialect dialect_;
  std::size_t pool_size_;
  std::unique_ptr<soci::connection_pool> pool_;
};

// Statement that changed rows: how many. Wraps SOCI's prepare/execute/get_affected_rows.
long long affected_rows(soci::statement& statement);

}  // namespace tuvo::store
