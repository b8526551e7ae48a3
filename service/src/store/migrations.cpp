/*
 * Brings a database's schema up to date from a set of numbered migrations. The set is chosen by
 * dialect, sorted and checked for duplicate versions before the database is touched. The run then
 * keeps one connection, takes the lock where the dialect has one, and handles each migration in
 * its own transaction.
 */
#include "store/migrations.hpp"

#include <algorithm>
#include <stdexcept>

#include "util/time.hpp"

namespace tuvo::store {

namespace {

// Holds PostgreSQL's advisory lock for migrating the connection's schema for as long as it lives.
// Session-level (not per transaction): the run spans one transaction per migration.
class MigrationLock {
 public:
  // A null session marks a dialect without this lock and turns both constructor and destructor
  // into no-ops. On PostgreSQL the call waits until no other session holds the key.
  MigrationLock(Database& db, soci::session& sql)
      : sql_(db.dialect() == Dialect::Postgres ? &sql : nullptr) {
    if (sql_ != nullptr) *sql_ << "SELECT pg_advisory_lock(" << kKey << ")";
  }
  // Commits do not release a session-level lock, so it is released explicitly. Errors are
  // swallowed because a destructor must not throw.
  ~MigrationLock() {
    if (sql_ == nullptr) return;
    try {
      *sql_ << "SELECT pg_advisory_unlock(" << kKey << ")";
    } catch (...) {
      // A lost connection releases the lock with it.
    }
  }
  MigrationLock(const MigrationLock&) = delete;
  MigrationLock& operator=(const MigrationLock&) = delete;

 private:
  // SQL text that the server evaluates at both lock and unlock, so a migration must leave the
  // current schema unchanged for the keys to match.
  static constexpr const char* kKey =
      "hashtext('tuvo-server schema migrations ' || current_schema())";
  soci::session* sql_;
};

}  // namespace

std::vector<Migration> with_variants(std::vector<Migration> common,
                                     const std::vector<Migration>& variants) {
  for (const auto& variant : variants) {
    for (auto& m : common) {
      // Compares names as strings, since comparing the char pointers would test addresses. A
      // variant that matches nothing is ignored.
      if (m.version == variant.version && std::string(m.name) == variant.name) m.sql = variant.sql;
    }
  }
  return common;
}

std::vector<Migration> migrations_for(Dialect dialect) {
  if (dialect != Dialect::Postgres) return embedded_migrations();
  return with_variants(embedded_migrations(), embedded_postgres_variants());
}

int apply_migrations(Database& db, const std::vector<Migration>& migrations) {
  std::vector<Migration> ordered = migrations;
  std::sort(ordered.begin(), ordered.end(),
            [](const Migration& a, const Migration& b) { return a.version < b.version; });
  // Sorting has put equal versions side by side, so neighbours suffice: in 3, 7, 7 the last pair
  // is caught.
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    if (ordered[i].version == ordered[i - 1].version) {
      throw std::runtime_error("migrations " + std::string(ordered[i - 1].name) + " and " +
                               ordered[i].name + " share a version number");
    }
  }

  // One connection for the whole run: it holds the lock.
  return db.read([&](soci::session& sql) {
    const MigrationLock lock(db, sql);
    sql << "CREATE TABLE IF NOT EXISTS schema_migrations ("
           " version INTEGER PRIMARY KEY,"
           " name TEXT NOT NULL,"
           " applied_at TEXT NOT NULL)";
    int applied = 0;
    for (const auto& m : ordered) {
      // Check, script and record share a transaction, so a failure leaves no record and the
      // migration is tried again next run; earlier ones stay applied.
      const bool ran = db.in_transaction(sql, [&](soci::session& tx) {
        int count = 0;
        tx << "SELECT COUNT(*) FROM schema_migrations WHERE version = :v", soci::into(count),
            soci::use(m.version);
        if (count > 0) return false;
        try {
          db.exec_script(tx, m.sql);
        } catch (const std::exception& e) {
          throw std::runtime_error("migration " + std::string(m.name) + " failed: " + e.what());
        }
        const std::string name = m.name;
        const std::string now = now_instant();
        tx << "INSERT INTO schema_migrations (version, name, applied_at) VALUES (:v, :n, :t)",
            soci::use(m.version), soci::use(name), soci::use(now);
        return true;
      });
      if (ran) ++applied;
    }
    return applied;
  });
}

}  // namespace tuvo::store
