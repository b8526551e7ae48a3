/*
 * Deletes a goal and publishes goals, adding lists when the store reports that some changed.
 */
#include "commands/goal_commands.hpp"
#include "commands/key_result_rules.hpp"
#include "store/goals.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void delete_goal(store::Database& db, const Caller& caller, const std::string& goal_id) {
  const bool lists_changed = db.write([&](soci::session& sql) {
    // Throws for a goal that is not the caller's, which skips both the delete and the events.
    owned_goal(sql, caller.user_id, goal_id);
    return store::delete_goal(sql, caller.user_id, goal_id, now_instant());
  });
  caller.publish(events::scope::goals);
  if (lists_changed) caller.publish(events::scope::lists);
}

}  // namespace tuvo::commands
