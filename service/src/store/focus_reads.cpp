/*
 * Narrows the shared task query to one owner's uncompleted tasks, with creation time and id
 * settling equal positions.
 */
#include "store/focus_reads.hpp"

namespace tuvo::store {

std::vector<TaskRead> open_tasks_of_owner(soci::session& sql, const std::string& owner_id) {
  Query q = select_tasks();
  q << " WHERE t.owner_id = " << q.text(owner_id)
    << " AND t.completed_at IS NULL ORDER BY t.position, t.created_at, t.id";
  return read_tasks(sql, q);
}

}  // namespace tuvo::store
