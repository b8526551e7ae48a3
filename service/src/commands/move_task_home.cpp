/*
 * Moves a task to another home list, or to none when `list_id` is null, and saves it with the
 * status given. It opens no transaction, so the write is part of the caller's.
 */
#include "commands/task_details.hpp"
#include "commands/task_rules.hpp"
#include "commands/task_writes.hpp"

namespace tuvo::commands {

void move_task_home(const Actor& actor, soci::session& sql, const store::TaskRow& before,
                    const std::optional<std::string>& list_id,
                    const std::optional<std::string>& status_id, const WriteClock& clock) {
  store::TaskRow row = before;
  Placement placement;
  placement.list = Nullable<std::string>{list_id};
  place_task(sql, actor.user_id, row, placement, false, clock);
  // Set after place_task, which may change `row`, so the caller's status is the one saved.
  row.status_id = status_id;
  row.status_before_completion.reset();
  row.updated_at = clock.text;
  save_task_row(actor, sql, before, row, clock);
}

}  // namespace tuvo::commands
