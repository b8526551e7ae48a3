#pragma once
// The data-access layer's entry point: a pool of SOCI sessions over SQLite or PostgreSQL, and
// transactions around the work a handler does.
//
// Store functions take a `soci::session&` and use portable SQL (":name" placeholders, TEXT
// instants, INTEGER booleans, "INSERT ... ON CONFLICT"), so handlers never see the backend.
// Call read()/write() only from worker threads: they block.
//
// A lost connection (PostgreSQL restarted, the network between them cut) is re-established when
// the connection is next leased. Work that fails because the connection went away, or that finds
// no connection to be had, throws `Unavailable` (the API answers 503): it is never retried here,
// since a write whose commit was in flight may or may not have happened.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <soci/soci.h>

namespace tuvo::store {

enum class Dialect { Sqlite, Postgres };

// The database cannot be reached now.
class Unavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  // `url` is a SQLite file path (or "sqlite:<path>") or "postgresql://...". Opens `pool_size`
  // connections and configures them (SQLite: WAL, foreign keys, busy timeout).
  static std::unique_ptr<Database> open(const std::string& url, std::size_t pool_size);

  virtual ~Database() = default;
  Dialect dialect() const { return dialect_; }
  std::size_t pool_size() const { return pool_size_; }
  const std::string& url() const { return url_; }

  // Runs `work` with a pooled session outside any explicit transaction.
  template <class Work>
  auto read(Work&& work) {
    const Lease lease(*pool_);
    soci::session& sql = lease.session();
    prepare_lease(sql);
    try {
      return work(sql);
    } catch (const Unavailable&) {
      throw;
    } catch (const std::exception& e) {
      if (!connected(sql))
        throw Unavailable(std::string("the database connection was lost: ") + e.what());
      throw;
    }
  }

  // Runs `work` inside a write transaction. Writers take turns (SQLite: BEGIN IMMEDIATE, so they
  // queue instead of failing to upgrade a read lock; PostgreSQL: an advisory lock per schema, held
  // by every instance's writers alike). Commits when it returns, rolls back when it throws.
  template <class Work>
  auto write(Work&& work) {
    return read([&](soci::session& sql) { return in_transaction(sql, work); });
  }

  // The transaction of write() on a session already leased (e.g. one holding a lock).
  template <class Work>
  auto in_transaction(soci::session& sql, Work&& work) {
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
  // False once the session's connection is known to be gone.
  virtual bool connected(soci::session& sql) = 0;

 protected:
  Database(Dialect dialect, std::string url, std::size_t pool_size)
      : dialect_(dialect),
        url_(std::move(url)),
        pool_size_(pool_size),
        pool_(std::make_unique<soci::connection_pool>(pool_size)) {}
  soci::connection_pool& pool() { return *pool_; }
  // Called on every lease before the work: re-establishes a connection found broken, or throws
  // Unavailable when that fails.
  virtual void prepare_lease(soci::session& sql) = 0;

 private:
  // One pooled connection, given back when the lease ends.
  class Lease {
   public:
    explicit Lease(soci::connection_pool& pool) : pool_(pool), position_(pool.lease()) {}
    ~Lease() { pool_.give_back(position_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    soci::session& session() const { return pool_.at(position_); }

   private:
    soci::connection_pool& pool_;
    std::size_t position_;
  };

  Dialect dialect_;
  std::string url_;
  std::size_t pool_size_;
  std::unique_ptr<soci::connection_pool> pool_;
};

// Statement that changed rows: how many. Wraps SOCI's prepare/execute/get_affected_rows.
long long affected_rows(soci::statement& statement);

}  // namespace tuvo::store
