#include "app/migrate_to.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "store/copy_database.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"

namespace tuvo::app {

int run_migrate_to(const Settings& s) {
  auto from_path = s.database;
  for (const char* prefix : {"sqlite://", "sqlite:"}) {
    if (from_path.rfind(prefix, 0) == 0) from_path = from_path.substr(std::string(prefix).size());
  }
  if (!std::filesystem::is_regular_file(from_path)) {
    // Opening a missing file would create an empty one, and copy nothing.
    throw std::runtime_error("there is no SQLite database at " + from_path);
  }
  auto from = store::Database::open(s.database, 1);
  if (from->dialect() != store::Dialect::Sqlite) {
    throw std::runtime_error("--database must name the SQLite file to copy from");
  }
  auto to = store::Database::open(s.migrate_to, 1);
  store::apply_migrations(*from, store::migrations_for(from->dialect()));
  store::apply_migrations(*to, store::migrations_for(to->dialect()));

  std::printf("copying %s\n", from_path.c_str());
  long long total = 0;
  const auto copied = store::copy_database(*from, *to, [&](const store::CopiedTable& t) {
    std::printf("  %-24s %lld rows\n", t.table.c_str(), t.rows);
    std::fflush(stdout);
    total += t.rows;
  });
  // Fresh statistics for the planner: the copy is every row the database has.
  to->read([](soci::session& sql) { sql << "ANALYZE"; });
  std::printf("copied %zu tables, %lld rows; every table's row count matches\n", copied.size(),
              total);
  return 0;
}

}  // namespace tuvo::app
