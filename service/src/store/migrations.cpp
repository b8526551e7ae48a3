/*
 * Brings a database up to date by working through a sorted copy of the given migrations, checking,
 * running and recording each one inside its own db.write call. The bookkeeping table is created
 * first because every later step queries it. A failure throws out of the loop, so migrations
 * already finished stay recorded and a later call carries on after them.
 */
#include "store/migrations.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "store/database.hpp"
#include "util/time.hpp"

namespace tuvo::store {

int apply_migrations(Database& db, const std::vector<Migration>& migrations) {
  std::vector<Migration> ordered = migrations;
  std::sort(ordered.begin(), ordered.end(),
            [](const Migration& a, const Migration& b) { return a.version < b.version; });
  // Sorting makes equal versions neighbours: 3, 1, 3 becomes 1, 3, 3, and the last pair is caught
  // before the database is touched.
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    if (ordered[i].version == ordered[i - 1].version) {
      throw std::runtime_error("migrations " + std::string(ordered[i - 1].name) + " and " +
                               ordered[i].name + " share a version number");
    }
  }

  db.read([](soci::session& sql) {
    sql << "CREATE TABLE IF NOT EXISTS schema_migrations ("
           " version INTEGER PRIMARY KEY,"
           " name TEXT NOT NULL,"
           " applied_at TEXT NOT NULL)";
  });

  int applied = 0;
  for (const auto& m : ordered) {
    const bool ran = db.write([&](soci::session& sql) {
      // This lock mode conflicts with itself, so a second process starting up waits here and then
      // counts the row the first one recorded.
      if (db.dialect() == Dialect::Postgres) {
        sql << "LOCK TABLE schema_migrations IN EXCLUSIVE MODE";
      }
      int count = 0;
      sql << "SELECT COUNT(*) FROM schema_migrations WHERE version = :v", soci::into(count),
          soci::use(m.version);
      if (count > 0) return false;
      try {
        db.exec_script(sql, m.sql);
      } catch (const std::exception& e) {
        throw std::runtime_error("migration " + std::string(m.name) + " failed: " + e.what());
      }
      // soci::use keeps a reference, so both values need named objects that outlive the statement.
      const std::string name = m.name;
      const std::string now = now_instant();
      sql << "INSERT INTO schema_migrations (version, name, applied_at) VALUES (:v, :n, :t)",
          soci::use(m.version), soci::use(name), soci::use(now);
      return true;
    });
    if (ran) ++applied;
  }
  return applied;
}

}  // namespace tuvo::store
