/*
 * Adds a key result to a goal the caller owns and returns the goal's id, not the new row's. The
 * count, the position, the row and its task links are handled in one write, so the count test and
 * the insert belong to the same transaction.
 */
#include "commands/goal_commands.hpp"
#include "commands/key_result_rules.hpp"
#include "http/api_error.hpp"
#include "store/goals.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

namespace {

// The refusal message repeats this number, so both must change together.
constexpr int kMaxKeyResults = 100;

}  // namespace

std::string add_key_result(store::Database& db, const Caller& caller, const std::string& goal_id,
                           const api::KeyResultFields& f) {
  if (!f.title) {
    throw http::ApiError::bad_request("MISSING_FIELD", "A key result needs a title.",
                                      nlohmann::json{{"field", "title"}});
  }
  db.write([&](soci::session& sql) {
    const auto goal = owned_goal(sql, caller.user_id, goal_id);
    if (store::count_key_results(sql, goal.id) >= kMaxKeyResults) {
      throw http::ApiError::bad_request("TOO_MANY_KEY_RESULTS", "A goal can hold 100 key results.");
    }
    store::KeyResultRow row;
    row.id = new_uuid();
    row.goal_id = goal.id;
    row.owner_id = caller.user_id;
    row.created_at = row.updated_at = now_instant();
    // Fills the row from the request and may hand back tasks to link. Those links are stored after
    // the insert because they refer to the new row's id.
    const auto tasks = apply_key_result_fields(sql, row, f, true);
    row.position = store::next_key_result_position(sql, goal.id);
    store::insert_key_result(sql, row);
    if (tasks) store::set_key_result_tasks(sql, row.id, *tasks);
  });
  caller.publish(events::scope::goals);
  return goal_id;
}

}  // namespace tuvo::commands
