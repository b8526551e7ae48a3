/*
 * Each lookup passes the user id together with the record id and turns an empty result into a
 * not-found error, so callers get a value and need no null check. The error is the same whatever
 * made the lookup come back empty.
 */
#include "reads/owned.hpp"

#include "http/api_error.hpp"
#include "store/goals.hpp"

namespace tuvo::reads {

store::ListRow owned_list(soci::session& sql, const std::string& user_id, const std::string& id) {
  auto list = store::find_list(sql, user_id, id);
  if (!list) throw http::ApiError::not_found("List not found.");
  // The optional is a local that is not read again, so its row can be moved out instead of copied.
  return std::move(*list);
}

store::ListRow task_list(soci::session& sql, const std::string& user_id, const std::string& id) {
  auto list = owned_list(sql, user_id, id);
  // Ownership is settled before this test, so another user's folder ends in the 404 above and not
  // in a 400 that would confirm the id exists.
  if (list.is_folder) {
    throw http::ApiError::bad_request("FOLDER_HOLDS_NO_TASKS",
                                      "A folder holds no tasks of its own; pick one of its lists.",
                                      nlohmann::json{{"field", "listId"}});
  }
  return list;
}

std::string owned_goal_id(soci::session& sql, const std::string& user_id, const std::string& id) {
  // The goal row itself is dropped; the lookup serves as the check.
  if (!store::find_goal(sql, user_id, id)) throw http::ApiError::not_found("Goal not found.");
  return id;
}

store::TaskRead owned_task(soci::session& sql, const std::string& user_id, const std::string& id) {
  auto task = store::find_task(sql, user_id, id);
  if (!task) throw http::ApiError::not_found("Task not found.");
  return std::move(*task);
}

store::StatusRow owned_status(soci::session& sql, const std::string& user_id,
                              const std::string& id) {
  auto status = store::find_status(sql, user_id, id);
  if (!status) throw http::ApiError::not_found("Status not found.");
  return std::move(*status);
}

store::TaskTypeRow owned_task_type(soci::session& sql, const std::string& user_id,
                                   const std::string& id) {
  auto type = store::find_task_type(sql, user_id, id);
  if (!type) throw http::ApiError::not_found("Task type not found.");
  return std::move(*type);
}

}  // namespace tuvo::reads
