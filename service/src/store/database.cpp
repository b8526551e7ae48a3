/*
 * Picks the database backend from the URL prefix, ignoring case; a URL with no known prefix is
 * taken as a SQLite path.
 */
#include "store/database.hpp"

#include <stdexcept>

#include "store/sqlite/sqlite_database.hpp"
#include "util/text.hpp"
#ifdef TUVO_WITH_POSTGRESQL
#include "store/postgres/postgres_database.hpp"
#endif

namespace tuvo::store {

std::unique_ptr<Database> Database::open(const std::string& url, std::size_t pool_size) {
  // read() and write() need at least one pooled session.
  if (pool_size == 0) pool_size = 1;
  if (starts_with_icase(url, "postgresql://") || starts_with_icase(url, "postgres://")) {
#ifdef TUVO_WITH_POSTGRESQL
    return open_postgres(url, pool_size);
#else
    throw std::runtime_error("this tuvo-server was built without PostgreSQL support");
#endif
  }
  std::string path = url;
  if (starts_with_icase(path, "sqlite://")) {
    path = path.substr(9);
  } else if (starts_with_icase(path, "sqlite:")) {
    path = path.substr(7);
  }
  return open_sqlite(path, pool_size);
}

long long affected_rows(soci::statement& statement) { return statement.get_affected_rows(); }

}  // namespace tuvo::store
