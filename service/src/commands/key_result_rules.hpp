#pragma once
// Applying a key result's fields, shared by adding and updating one: the values, the kind, and the
// links checked against the owner's tasks and lists.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "records/goal_input.hpp"
#include "store/goals.hpp"

namespace tuvo::commands {

// Applies `fields` to `row` (in memory) after checking its links. Answers the tasks the key result
// is to track from now on (for `store::set_key_result_tasks` once the row is written), or nothing
// when they stay as they are. `is_new`: a key result being added (its kind defaults to "metric").
std::optional<std::vector<std::string>> apply_key_result_fields(soci::session& sql,
                                                                store::KeyResultRow& row,
                                                                const api::KeyResultFields& fields,
                                                                bool is_new);

// The owner's goal (404 otherwise).
store::GoalRow owned_goal(soci::session& sql, const std::string& owner_id, const std::string& id);
// The owner's key result (404 otherwise).
store::KeyResultRow owned_key_result(soci::session& sql, const std::string& owner_id,
                                     const std::string& id);

}  // namespace tuvo::commands
