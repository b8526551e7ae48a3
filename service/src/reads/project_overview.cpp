/*
 * Checks that the list is the user's, widens it to its nested lists and has the store count their
 * tasks.
 */
#include "reads/project_overview.hpp"

#include "domain/smart_filter.hpp"
#include "reads/lists.hpp"
#include "reads/owned.hpp"
#include "store/task_stats.hpp"

namespace tuvo::reads {

domain::ProjectCounts project_overview(soci::session& sql, const std::string& user_id,
                                       const std::string& list_id, const domain::Zone& zone) {
  // One instant feeds both the start of the day and the count, so the two cannot fall on different
  // sides of midnight.
  const auto now = domain::nowInstant();
  const auto today = domain::dayWindow(zone, now).todayStart;
  const auto list = owned_list(sql, user_id, list_id);
  const auto ids = nested_list_ids(store::lists_of_owner(sql, user_id), list.id);
  auto counts = store::project_counts(sql, user_id, ids, today, now);
  counts.projectStatus = list.project_status;
  return counts;
}

}  // namespace tuvo::reads
