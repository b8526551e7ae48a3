#pragma once
// The writes of goals and key results. Each runs its own transaction and, once it has committed,
// tells the caller's windows to refetch goals. Records of other accounts answer 404 like records
// that do not exist, whether they are named in the path or in the body.
//
// Key results: a "task" key result tracks at least one of the owner's tasks and a "list" one one
// of the owner's lists (or folders) when it is written with its kind or its links; switching the
// kind drops the links the new kind does not use. A key result whose tasks or list were deleted
// since stays valid (its progress follows what is left).
#include <string>

#include "commands/caller.hpp"
#include "records/goal_input.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

// Answers the new goal's id. 400 without a name.
std::string create_goal(store::Database& db, const Caller& caller, const api::GoalFields& fields);
void update_goal(store::Database& db, const Caller& caller, const std::string& goal_id,
                 const api::GoalFields& fields);
// Deletes the goal with its key results; lists that rolled up to it forget it.
void delete_goal(store::Database& db, const Caller& caller, const std::string& goal_id);

// Each answers the id of the goal the key result belongs to. 400 without a title.
std::string add_key_result(store::Database& db, const Caller& caller, const std::string& goal_id,
                           const api::KeyResultFields& fields);
std::string update_key_result(store::Database& db, const Caller& caller,
                              const std::string& key_result_id, const api::KeyResultFields& fields);
std::string delete_key_result(store::Database& db, const Caller& caller,
                              const std::string& key_result_id);

}  // namespace tuvo::commands
