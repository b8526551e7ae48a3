#pragma once
// Copies every table of a SQLite database into another database of the same schema version (a
// PostgreSQL one, when a service outgrows its file): parents before children, rows that refer to
// rows of their own table after those, every value as it was. The target must hold no rows; the
// whole copy is one transaction there, which commits only once every table's row count matches
// the source's. The source is read in one transaction too (stop the service using it first).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tuvo::store {

class Database;

struct CopiedTable {
  std::string table;
  long long rows = 0;
};

// Throws (naming the table) when the schema versions differ, the target holds rows, a row is
// refused, or a count does not match; nothing is copied then. `progress` hears each table done.
std::vector<CopiedTable> copy_database(
    Database& from, Database& to, const std::function<void(const CopiedTable&)>& progress = {});

}  // namespace tuvo::store
