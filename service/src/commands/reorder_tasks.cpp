/*
 * Sets each task's position to its index in the given order, in one write. Ownership is checked
 * task by task, so a refused id undoes the positions already written.
 */
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"

namespace tuvo::commands {

void reorder_tasks(const Actor& actor, const std::vector<std::string>& ids) {
  actor.db.write([&](soci::session& sql) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      reads::owned_task(sql, actor.user_id, ids[i]);
      store::set_task_position(sql, ids[i], static_cast<double>(i));
    }
  });
  if (!ids.empty()) actor.publish(events::scope::tasks);
}

}  // namespace tuvo::commands
