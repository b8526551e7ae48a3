/*
 * Finds goals and key results for their owner and merges optional fields into a key result row.
 * Plain values are applied first, then the links that the resulting kind needs are checked against
 * the owner's lists and tasks. A failed check throws after the row in memory may have changed, so
 * a caller must drop that row rather than save it.
 */
#include "commands/key_result_rules.hpp"

#include <algorithm>

#include "http/api_error.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

namespace {

[[noreturn]] void missing_link(std::string_view field, const std::string& message) {
  throw http::ApiError::bad_request("MISSING_FIELD", message, nlohmann::json{{"field", field}});
}

}  // namespace

store::GoalRow owned_goal(soci::session& sql, const std::string& owner_id, const std::string& id) {
  auto goal = store::find_goal(sql, owner_id, id);
  if (!goal) throw http::ApiError::not_found("Goal not found.");
  return std::move(*goal);
}

store::KeyResultRow owned_key_result(soci::session& sql, const std::string& owner_id,
                                     const std::string& id) {
  auto kr = store::find_key_result(sql, owner_id, id);
  if (!kr) throw http::ApiError::not_found("Key result not found.");
  return std::move(*kr);
}

std::optional<std::vector<std::string>> apply_key_result_fields(soci::session& sql,
                                                                store::KeyResultRow& row,
                                                                const api::KeyResultFields& f,
                                                                bool is_new) {
  // Empty for a new key result, so its kind counts as new, and its links are required, even when
  // the kind was left at the default.
  const std::string before = is_new ? std::string() : row.kind;
  if (f.title) row.title = *f.title;
  if (f.kind) row.kind = *f.kind;
  if (f.start_value) row.start_value = *f.start_value;
  if (f.target_value) row.target_value = *f.target_value;
  if (f.current_value) row.current_value = *f.current_value;
  if (f.unit) row.unit = *f.unit;
  // A new kind needs its links in the same write; the same kind keeps what it has.
  const bool new_kind = row.kind != before;

  if (row.kind != "list") {
    row.linked_list_id.reset();
  } else if (f.linked_list_id) {
    // An inner nothing asks to clear the link, which a list key result can't do without.
    if (!*f.linked_list_id) missing_link("linkedListId", "A list key result needs a list.");
    if (!store::find_list(sql, row.owner_id, **f.linked_list_id)) {
      throw http::ApiError::not_found("List not found.");
    }
    row.linked_list_id = **f.linked_list_id;
  } else if (new_kind) {
    missing_link("linkedListId", "A list key result needs a list.");
  }

  if (row.kind != "task") {
    // Leaving the "task" kind answers an empty list, which clears the tracked tasks; nullopt would
    // leave them in place.
    if (before == "task") return std::vector<std::string>{};
    return std::nullopt;
  }
  if (f.linked_task_ids) {
    if (f.linked_task_ids->empty()) {
      missing_link("linkedTaskIds", "A task key result needs at least one task.");
    }
    std::vector<std::string> tasks;
    for (const auto& id : *f.linked_task_ids) {
      // Repeated ids are kept once, in first-seen order: a, b, a gives a, b.
      if (std::find(tasks.begin(), tasks.end(), id) != tasks.end()) continue;
      if (!store::find_task(sql, row.owner_id, id)) {
        throw http::ApiError::not_found("Task not found.");
      }
      tasks.push_back(id);
    }
    return tasks;
  }
  if (new_kind) missing_link("linkedTaskIds", "A task key result needs at least one task.");
  return std::nullopt;
}

}  // namespace tuvo::commands
