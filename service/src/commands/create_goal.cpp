/*
 * Builds a goal row from optional fields, inserts it unless its owner is at the cap, and publishes
 * the goals scope once the write has returned.
 */
#include "commands/goal_commands.hpp"
#include "http/api_error.hpp"
#include "store/goals.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

namespace {

constexpr std::size_t kMaxGoals = 1000;

}  // namespace

std::string create_goal(store::Database& db, const Caller& caller, const api::GoalFields& f) {
  if (!f.name) {
    throw http::ApiError::bad_request("MISSING_FIELD", "A goal needs a name.",
                                      nlohmann::json{{"field", "name"}});
  }
  store::GoalRow row;
  row.id = new_uuid();
  row.owner_id = caller.user_id;
  row.name = *f.name;
  // Absent fields become an empty description, mode "okr" and not archived; icon, color and target
  // date keep whatever a new row starts with.
  row.description = f.description.value_or("");
  if (f.icon) row.icon = *f.icon;
  if (f.color) row.color = *f.color;
  row.mode = f.mode.value_or("okr");
  if (f.target_date) row.target_date = *f.target_date;
  row.is_archived = f.is_archived.value_or(false);
  row.created_at = row.updated_at = now_instant();
  db.write([&](soci::session& sql) {
    // Counted in the same write as the insert and before it: at 999 goals one more fits, at 1000
    // the request is refused and nothing is stored.
    if (store::goals_of_owner(sql, caller.user_id).size() >= kMaxGoals) {
      throw http::ApiError::bad_request("TOO_MANY_GOALS", "An account can hold 1000 goals.");
    }
    store::insert_goal(sql, row);
  });
  caller.publish(events::scope::goals);
  return row.id;
}

}  // namespace tuvo::commands
