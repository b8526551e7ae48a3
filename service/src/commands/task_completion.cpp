/*
 * Marks a task completed or open again, keeping its status and its next occurrence in step. Both
 * functions change the row in memory and leave saving it to the caller, though an occurrence is
 * inserted or deleted at once. They answer false when the task was already in that state.
 */
#include "commands/next_occurrence.hpp"
#include "commands/task_rules.hpp"
#include "domain/statuses.hpp"
#include "store/lists.hpp"
#include "store/statuses.hpp"

namespace tuvo::commands {

bool mark_completed(const Actor& actor, soci::session& sql, store::TaskRow& row,
                    const WriteClock& clock) {
  if (row.completed_at) return false;
  row.completed_at = clock.text;
  // Taken before the move below, so the next occurrence gets the open status and not the completed
  // one.
  const auto open_status = row.status_id;
  if (row.list_id) {
    const auto list = store::find_list(sql, row.owner_id, *row.list_id);
    if (list && list->move_completed_to_status) {
      const auto infos = store::status_infos_of_owner(sql, row.owner_id);
      for (const auto& s : domain::boardStatusesFor(infos, list->id)) {
        if (!s.isCompleted) continue;
        // A task already in the completed column has no earlier status to remember.
        if (row.status_id != s.id) {
          row.status_before_completion = row.status_id;
          row.status_id = s.id;
        }
        break;
      }
    }
  }
  if (row.recurrence) {
    row.next_occurrence_id = insert_next_occurrence(actor, sql, row, open_status, clock);
  }
  return true;
}

bool mark_reopened(soci::session& sql, store::TaskRow& row, const WriteClock& clock) {
  if (!row.completed_at) return false;
  row.completed_at.reset();
  if (row.status_before_completion) {
    const auto current =
        row.status_id ? store::find_status(sql, row.owner_id, *row.status_id) : std::nullopt;
    const auto before = store::find_status(sql, row.owner_id, *row.status_before_completion);
    // Restores the old status if the present one is gone or completed; a task since moved to an
    // open column stays there.
    if ((!current || current->is_completed) && before) row.status_id = before->id;
    row.status_before_completion.reset();
  }
  if (row.next_occurrence_id) {
    const auto next = store::find_task(sql, row.owner_id, *row.next_occurrence_id);
    // Equal times mean the occurrence hasn't been edited since it was made; an edited or completed
    // one is kept.
    if (next && !next->task.completed_at && next->task.updated_at == next->task.created_at) {
      store::delete_task_subtree(sql, row.owner_id, next->task.id, clock.text);
    }
    row.next_occurrence_id.reset();
  }
  return true;
}

}  // namespace tuvo::commands
