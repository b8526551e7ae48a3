/*
 * Applies a partial change to one of the caller's goals. The stored row is loaded through the
 * ownership check, the given fields are laid over it and the whole row is written back in the same
 * transaction, so omitted fields keep their values. The change is published after the commit.
 */
#include "commands/goal_commands.hpp"
#include "commands/key_result_rules.hpp"
#include "store/goals.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void update_goal(store::Database& db, const Caller& caller, const std::string& goal_id,
                 const api::GoalFields& f) {
  db.write([&](soci::session& sql) {
    auto row = owned_goal(sql, caller.user_id, goal_id);
    if (f.name) row.name = *f.name;
    if (f.description) row.description = *f.description;
    if (f.icon) row.icon = *f.icon;
    if (f.color) row.color = *f.color;
    if (f.mode) row.mode = *f.mode;
    if (f.target_date) row.target_date = *f.target_date;
    if (f.is_archived) row.is_archived = *f.is_archived;
    row.updated_at = now_instant();
    store::update_goal(sql, row);
  });
  caller.publish(events::scope::goals);
}

}  // namespace tuvo::commands
