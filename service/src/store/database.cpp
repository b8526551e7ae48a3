/*
 * Chooses the backend from the URL's prefix, ignoring case; anything that is not PostgreSQL is
 * taken as a SQLite path.
 */
#include "store/database.hpp"

#include <stdexcept>

#include "store/postgres/postgres_database.hpp"
#include "store/sqlite/sqlite_database.hpp"
#include "util/text.hpp"

namespace tuvo::store {

std::unique_ptr<Database> Database::open(const std::string& url, std::size_t pool_size) {
  if (pool_size == 0) pool_size = 1;
  if (starts_with_icase(url, "postgresql://") || starts_with_icase(url, "postgres://")) {
    return open_postgres(url, pool_size);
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
