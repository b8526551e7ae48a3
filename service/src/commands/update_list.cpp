/*
 * Applies a partial change to one of the user's lists: load with the ownership check, overwrite
 * the given fields, save the whole row, then publish after the commit. Reading and writing share
 * one transaction, so a refused goal id leaves the list unchanged.
 */
#include "commands/lists.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

void update_list(const Actor& actor, const std::string& id, const ListPatch& patch) {
  actor.db.write([&](soci::session& sql) {
    auto row = reads::owned_list(sql, actor.user_id, id);
    if (patch.name) row.name = *patch.name;
    if (patch.color) row.color = *patch.color;
    if (patch.icon) row.icon = *patch.icon;
    if (patch.move_completed_to_status)
      row.move_completed_to_status = *patch.move_completed_to_status;
    if (patch.notify_task_added) row.notify_task_added = *patch.notify_task_added;
    if (patch.notify_task_completed) row.notify_task_completed = *patch.notify_task_completed;
    if (patch.is_project) row.is_project = *patch.is_project;
    if (patch.outcome) row.outcome = *patch.outcome;
    if (patch.project_status) row.project_status = *patch.project_status;
    // Two levels of optional: no outer value leaves the goal alone, an empty inner value detaches
    // the list from its goal, and an id is accepted only after the check that the goal is the
    // user's.
    if (patch.goal_id) {
      row.goal_id = *patch.goal_id
                        ? std::optional(reads::owned_goal_id(sql, actor.user_id, **patch.goal_id))
                        : std::nullopt;
    }
    row.updated_at = now_instant();
    store::update_list(sql, row);
  });
  actor.publish(events::scope::lists);
}

}  // namespace tuvo::commands
