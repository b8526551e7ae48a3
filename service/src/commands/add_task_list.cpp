/*
 * Puts a task in one more list. A task with no home list gets this one as its home; otherwise an
 * extra membership row and a history entry are written. A list the task is already in changes
 * nothing and publishes nothing.
 */
#include <algorithm>

#include "commands/task_details.hpp"
#include "commands/task_writes.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "reads/task_details.hpp"
#include "store/database.hpp"
#include "store/task_details.hpp"

namespace tuvo::commands {

void add_task_list(const Actor& actor, const std::string& task_id, const std::string& list_id) {
  const WriteClock clock;
  // Set inside the write and read after it, because a change of home also has to refresh the
  // lists.
  bool home_changed = false;
  const bool added = actor.db.write([&](soci::session& sql) {
    const auto task = reads::owned_task(sql, actor.user_id, task_id).task;
    const auto list = reads::task_list(sql, actor.user_id, list_id);
    if (!task.list_id) {
      move_task_home(actor, sql, task, list.id, std::nullopt, clock);
      home_changed = true;
      return true;
    }
    if (*task.list_id == list.id) return false;
    const auto others = store::extra_memberships(sql, actor.user_id, task_id);
    if (std::any_of(others.begin(), others.end(),
                    [&](const store::MembershipRow& m) { return m.list_id == list.id; })) {
      return false;
    }
    // The home list counts towards the limit, hence the plus one: with four extra lists, 4 + 1
    // reaches 5 and a further list is refused.
    if (others.size() + 1 >= reads::kMaxTaskLists) {
      throw http::ApiError::conflict("TOO_MANY_LISTS", "A task can be in at most 5 lists.");
    }
    store::MembershipRow row;
    row.task_id = task_id;
    row.list_id = list.id;
    row.owner_id = actor.user_id;
    // Relies on extra_memberships returning rows by ascending position, since the last row's
    // position is taken as the highest: 1 and 2 give 3.
    row.position = others.empty() ? 1 : others.back().position + 1;
    row.created_at = clock.text;
    store::insert_membership(sql, row);
    record_task_activity(actor, sql, task_id,
                         {domain::editedEntry("lists", "Lists", std::nullopt, list.id)}, clock);
    return true;
  });
  if (!added) return;
  actor.publish(events::scope::tasks);
  if (home_changed) actor.publish(events::scope::lists);
}

}  // namespace tuvo::commands
