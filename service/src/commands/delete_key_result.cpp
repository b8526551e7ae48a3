/*
 * Deletes a key result and answers the id of the goal it belonged to.
 */
#include "commands/goal_commands.hpp"
#include "commands/key_result_rules.hpp"
#include "store/goals.hpp"

namespace tuvo::commands {

std::string delete_key_result(store::Database& db, const Caller& caller,
                              const std::string& key_result_id) {
  const auto goal_id = db.write([&](soci::session& sql) {
    // Read before the delete, because the goal id comes from this row and could not be looked up
    // afterwards.
    const auto row = owned_key_result(sql, caller.user_id, key_result_id);
    store::delete_key_result(sql, caller.user_id, row.id);
    return row.goal_id;
  });
  caller.publish(events::scope::goals);
  return goal_id;
}

}  // namespace tuvo::commands
