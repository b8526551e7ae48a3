/*
 * Patches a key result the caller owns and answers the id of its goal.
 */
#include "commands/goal_commands.hpp"
#include "commands/key_result_rules.hpp"
#include "store/goals.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

std::string update_key_result(store::Database& db, const Caller& caller,
                              const std::string& key_result_id, const api::KeyResultFields& f) {
  const auto goal_id = db.write([&](soci::session& sql) {
    auto row = owned_key_result(sql, caller.user_id, key_result_id);
    const auto tasks = apply_key_result_fields(sql, row, f, false);
    row.updated_at = now_instant();
    store::update_key_result(sql, row);
    // The linked tasks are kept apart from the row. Without a value here the existing links stay
    // untouched; with one, they are set after the row is written.
    if (tasks) store::set_key_result_tasks(sql, row.id, *tasks);
    return row.goal_id;
  });
  caller.publish(events::scope::goals);
  return goal_id;
}

}  // namespace tuvo::commands
