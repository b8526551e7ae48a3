/*
 * Builds the query for one day's tasks on top of select_tasks() and leaves the reading to
 * read_tasks.
 */
#include "store/planning_queries.hpp"

#include "store/query.hpp"

namespace tuvo::store {

std::vector<TaskRead> tasks_of_day(soci::session& sql, const std::string& owner_id,
                                   domain::Instant from, domain::Instant to) {
  const std::string start = domain::formatInstant(from);
  const std::string end = domain::formatInstant(to);
  Query q = select_tasks();
  // A finished task counts only by its completion time: due today but completed yesterday, it is
  // left out. Bounds are compared as formatted instants, so stored times must share that format.
  q << " WHERE t.owner_id = " << q.text(owner_id) << " AND ((t.completed_at >= " << q.text(start)
    << " AND t.completed_at < " << q.text(end)
    << ") OR (t.completed_at IS NULL AND ((t.due_at >= " << q.text(start) << " AND t.due_at < "
    << q.text(end) << ") OR (t.start_at >= " << q.text(start) << " AND t.start_at < " << q.text(end)
    << "))))"
    << " ORDER BY CASE WHEN t.completed_at IS NULL THEN 1 ELSE 0 END, t.completed_at,"
       " COALESCE(t.due_at, t.start_at), t.position, t.id";
  return read_tasks(sql, q);
}

}  // namespace tuvo::store
