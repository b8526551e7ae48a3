#pragma once
// Reading task rows through SQLite's C API on a SOCI session's own connection: the same statement
// and values as the portable path, without the generic layer's cost per column.
#include <optional>
#include <vector>

#include <soci/soci.h>

#include "store/query.hpp"
#include "store/tasks.hpp"

namespace tuvo::store {

// The rows of a query begun with select_tasks(); nothing when the session is not SQLite.
std::optional<std::vector<TaskRead>> read_tasks_sqlite(soci::session& sql, const Query& query);

}  // namespace tuvo::store
