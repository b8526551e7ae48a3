#pragma once
// The signed-in user's own records by id, for reads and writes alike. Anything else answers 404
// (never 403), so the ids of other accounts reveal nothing; this holds for every id a request
// names, in the path, the query or the body.
#include <string>

#include <soci/soci.h>

#include "store/lists.hpp"
#include "store/statuses.hpp"
#include "store/task_types.hpp"
#include "store/tasks.hpp"

namespace tuvo::reads {

store::ListRow owned_list(soci::session& sql, const std::string& user_id, const std::string& id);
// A list that may hold tasks: owned and not a folder (400 FOLDER_HOLDS_NO_TASKS for a folder).
store::ListRow task_list(soci::session& sql, const std::string& user_id, const std::string& id);
// The id of one of the user's goals (404 otherwise).
std::string owned_goal_id(soci::session& sql, const std::string& user_id, const std::string& id);
store::TaskRead owned_task(soci::session& sql, const std::string& user_id, const std::string& id);
store::StatusRow owned_status(soci::session& sql, const std::string& user_id,
                              const std::string& id);
store::TaskTypeRow owned_task_type(soci::session& sql, const std::string& user_id,
                                   const std::string& id);

}  // namespace tuvo::reads
