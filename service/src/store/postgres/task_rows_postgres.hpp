#pragma once
// Reading task rows through libpq on a SOCI session's own connection: the same statement and
// values as the portable path in one round trip (no named prepared statement), each column
// parsed straight into its field.
#include <optional>
#include <vector>

#include <soci/soci.h>

#include "store/query.hpp"
#include "store/tasks.hpp"

namespace tuvo::store {

// The rows of a query begun with select_tasks(); nothing when the session is not PostgreSQL.
std::optional<std::vector<TaskRead>> read_tasks_postgres(soci::session& sql, const Query& query);

// The query's text with its ":name" placeholders as "$1", "$2", ... and the values in that
// order, as text (string literals and "::" casts are left alone).
struct PositionalQuery {
  std::string text;
  std::vector<std::string> values;
};
PositionalQuery positional(const Query& query);

}  // namespace tuvo::store
