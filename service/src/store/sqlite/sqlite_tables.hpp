#pragma once
// What a SQLite database holds, read from its catalogue, and its rows as text: the source side of
// copying a database (store/copy_database.hpp).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct SqliteTable {
  std::string name;
  std::vector<std::string> columns;      // in declaration order
  std::vector<std::string> primary_key;  // columns, in key order (empty: none)
  std::vector<std::string> parents;      // other tables its foreign keys name
  // A foreign key to the table itself (e.g. a list's parent list): column -> referenced column.
  std::optional<std::pair<std::string, std::string>> self_reference;
};

// Every ordinary table but SQLite's own, in name order (virtual tables, such as a full-text index,
// and the tables they keep their data in are left out).
std::vector<SqliteTable> sqlite_tables(soci::session& sql);

using TextRow = std::vector<std::optional<std::string>>;  // nullopt for NULL

// Runs `select` and hands each row to `row` with every value as text: integers in decimal, reals
// in the shortest form that reads back as the same double, NULL as nullopt. Blobs are refused.
void each_sqlite_row(soci::session& sql, const std::string& select,
                     const std::function<void(const TextRow&)>& row);

}  // namespace tuvo::store
