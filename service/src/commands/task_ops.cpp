/*
 * Applies field patches to a task, places it among its siblings, and completes or reopens it. The
 * passed row is edited in memory and the caller writes it, while effects on other rows (sibling
 * positions, the subtasks' list, a spawned or removed occurrence) go straight to the store.
 * Completing leaves status_before_completion and next_occurrence_id on the row, and reopening uses
 * them to undo the step. apply_fields checks against row.list_id, so a move has to be placed
 * before it.
 */
#include "commands/task_ops.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "api/task_context.hpp"
#include "domain/forest.hpp"
#include "domain/recurrence.hpp"
#include "http/api_error.hpp"
#include "records/task_records.hpp"
#include "store/lists.hpp"
#include "store/statuses.hpp"
#include "store/workspaces.hpp"
#include "util/crypto.hpp"

namespace tuvo::api {

namespace {

// Two levels of optional keep "not in the patch" (outer empty, target kept) apart from "set to
// null" (inner empty, target cleared).
template <class T>
void set_if(std::optional<T>& target, const std::optional<std::optional<T>>& value) {
  if (value) target = *value;
}

// Assigning to oneself needs no list; another person qualifies only through the workspace of the
// task's list.
bool assignable(soci::session& sql, const std::string& user_id, const std::string& assignee,
                const std::optional<std::string>& list_id) {
  if (assignee == user_id) return true;
  return list_id && store::works_in_list_workspace(sql, assignee, *list_id);
}

// Accepts a bare ten-character date such as 2024-03-05 by parsing it as midnight UTC. Other
// lengths and unparsable text give nothing, which the caller treats as no stored origin.
std::optional<std::chrono::year_month_day> parse_day(const std::optional<std::string>& text) {
  if (!text || text->size() != 10) return std::nullopt;
  const auto at = domain::parseInstant(*text + "T00:00Z");
  if (!at) return std::nullopt;
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(*at)};
}

// The inverse of parse_day: formats midnight of the day and keeps the first ten characters, the
// date part.
std::string format_day(std::chrono::year_month_day day) {
  return domain::formatInstant(domain::Instant{std::chrono::sys_days{day}}).substr(0, 10);
}

std::optional<domain::Instant> instant(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return domain::parseInstant(*text);
}

// Creates the next occurrence of a recurring task being completed; answers its id.
std::optional<std::string> spawn_next_occurrence(Context& ctx, soci::session& sql,
                                                 store::TaskRow& row,
                                                 const std::optional<std::string>& open_status,
                                                 const WriteClock& clock) {
  const auto rule = row.recurrence ? stored_recurrence(*row.recurrence) : std::nullopt;
  if (!rule) return std::nullopt;
  const domain::Zone zone = zone_for_schedule(ctx, sql);
  // The due date drives the series when there is one, otherwise the start date. With neither,
  // anchor stays empty and the rule is evaluated from the completion time alone.
  const bool anchored_on_due = row.due_at.has_value();
  const auto anchor = instant(anchored_on_due ? row.due_at : row.start_at);
  auto origin = parse_day(row.recurrence_origin);
  // A series without a stored origin begins at its current anchor, taken as a local day in the
  // schedule's zone because the UTC day can differ near midnight. The origin is then copied to the
  // next occurrence, so later ones count from the same day.
  if (!origin && anchor) {
    origin =
        std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(zone.toLocal(*anchor))};
  }
  const auto next_at = domain::nextOccurrenceAt(zone, *rule, anchor, origin, clock.instant);
  if (!next_at) return std::nullopt;  // the series ends at the last date the API carries
  const domain::Instant next = *next_at;

  // The new dates: the anchor moves to `next`, the other dates by the same wall-clock step. A
  // date carried past the range the API accepts ends the series as well.
  bool out_of_range = false;
  // Shifts a date by the step the anchor makes: if the anchor goes from 10 May to 17 May, a
  // reminder on 9 May goes to 16 May. Without an anchor there is no step to measure, so the date
  // is dropped.
  const auto moved = [&](const std::optional<std::string>& field) -> std::optional<std::string> {
    const auto at = instant(field);
    if (!at) return std::nullopt;
    if (!anchor) return std::nullopt;
    const auto shifted = domain::shiftLikeAnchor(zone, *at, *anchor, next);
    if (!domain::inWireRange(shifted)) out_of_range = true;
    return domain::formatInstant(shifted);
  };

  const auto subtree = store::read_subtree(sql, row.owner_id, row.id);
  std::unordered_map<std::string, std::string> new_ids;
  // All new ids are assigned up front so that a copied subtask can be pointed at its parent's
  // copy.
  for (const auto& read : subtree) new_ids[read.task.id] = new_uuid();

  // Parents before their children, so every copy's parent exists when it is inserted.
  std::vector<store::TaskRow> copies;
  const auto forest = domain::buildForest(task_forest_rows(subtree));
  for (const auto& entry : domain::depthFirst(forest)) {
    const auto& read = subtree[entry.row];
    // The root is copied from the caller's row, which may hold changes not yet stored; subtasks
    // come from the store.
    store::TaskRow copy = read.task.id == row.id ? row : read.task;
    const bool is_root = read.task.id == row.id;
    copy.id = new_ids[read.task.id];
    // The root keeps its original parent, so the new occurrence sits beside the completed one.
    if (!is_root && copy.parent_task_id) copy.parent_task_id = new_ids[*copy.parent_task_id];
    copy.completed_at.reset();
    copy.next_occurrence_id.reset();
    copy.status_before_completion.reset();
    copy.created_at = clock.text;
    copy.updated_at = clock.text;
    if (is_root) {
      // By now the row may carry the completed status of its list, so the copy takes the status
      // held before completion.
      copy.status_id = open_status;
      if (anchored_on_due) {
        copy.due_at = domain::formatInstant(next);
        copy.start_at = moved(row.start_at);
      } else if (anchor) {
        copy.start_at = domain::formatInstant(next);
      } else {
        // With no date to move, the computed time becomes the due date, which gives the following
        // occurrence an anchor.
        copy.due_at = domain::formatInstant(next);
      }
      copy.recurrence_origin = origin ? std::optional(format_day(*origin)) : std::nullopt;
    } else {
      copy.due_at = moved(read.task.due_at);
      copy.start_at = moved(read.task.start_at);
    }
    copy.hide_until = moved(read.task.id == row.id ? row.hide_until : read.task.hide_until);
    copy.remind_at = moved(read.task.id == row.id ? row.remind_at : read.task.remind_at);
    copies.push_back(std::move(copy));
  }
  // Copies are inserted only after every date has been checked, so ending the series here leaves
  // no partial subtree behind.
  if (out_of_range) return std::nullopt;
  for (const auto& copy : copies) store::insert_task(sql, copy);
  return new_ids[row.id];
}

}  // namespace

void apply_fields(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                  const TaskFields& f) {
  if (f.title) row.title = *f.title;
  if (f.description) row.description = *f.description;
  if (f.priority) row.priority = *f.priority;
  set_if(row.due_at, f.due_at);
  set_if(row.start_at, f.start_at);
  set_if(row.hide_until, f.hide_until);
  set_if(row.remind_at, f.remind_at);
  if (f.context_tags) row.context_tags = *f.context_tags;
  set_if(row.effort, f.effort);
  if (f.is_next_action) row.is_next_action = *f.is_next_action;
  if (f.recurrence) {
    row.recurrence = *f.recurrence ? std::optional(recurrence_json(**f.recurrence)) : std::nullopt;
  }
  // A new schedule starts a new series: its origin is read from the next anchor.
  if (f.recurrence || f.due_at || f.start_at) row.recurrence_origin.reset();
  set_if(row.task_type, f.type);
  set_if(row.best_time, f.best_time);
  if (f.status_id) {
    if (*f.status_id) {
      const auto status = owned_status(sql, user_id, **f.status_id);
      row.status_id = status_on_board(store::statuses_of_owner(sql, user_id), status, row.list_id);
    } else {
      row.status_id.reset();
    }
    // A status chosen explicitly, or cleared, replaces the one remembered at completion, so
    // reopening won't bring the old one back.
    row.status_before_completion.reset();
  }
  if (f.assignee_id) {
    if (*f.assignee_id && !assignable(sql, user_id, **f.assignee_id, row.list_id)) {
      invalid_field("assigneeId", "The assignee must be one of the list's workspace people.");
    }
    row.assignee_id = *f.assignee_id;
  }
}

// Resolves the target parent and list first, then updates the row, then carries subtasks and
// status to a new list, and finally works out the position, which depends on the resolved group.
void place_task(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                const Placement& p, bool is_new, const WriteClock& clock) {
  const auto old_parent = row.parent_task_id;
  const auto old_list = row.list_id;

  std::optional<store::TaskRead> parent;
  if (p.parent && *p.parent) {
    parent = owned_task(sql, user_id, **p.parent);
    // Moving a task below its own subtree would form a cycle cut off from the rest of the tree. A
    // new task has no subtree yet, so the check is skipped.
    if (!is_new) {
      const auto below = store::task_subtree_ids(sql, user_id, row.id);
      if (std::find(below.begin(), below.end(), parent->task.id) != below.end()) {
        throw http::ApiError::bad_request("INVALID_PARENT",
                                          "A task can't be moved under itself or its subtasks.",
                                          nlohmann::json{{"field", "parentTaskId"}});
      }
    }
  }

  std::optional<std::string> list = row.list_id;
  if (p.list) {
    list = *p.list ? std::optional(task_list(sql, user_id, **p.list).id) : std::nullopt;
  } else if (parent) {
    // With no list given, the task follows its new parent's list, including none.
    list = parent->task.list_id;
  }

  std::optional<std::string> parent_id = row.parent_task_id;
  if (p.parent) {
    parent_id = parent ? std::optional(parent->task.id) : std::nullopt;
  } else if (parent_id && list != row.list_id) {
    const auto current = store::find_task(sql, user_id, *parent_id);
    if (!current || current->task.list_id != list) parent_id.reset();
  }

  row.parent_task_id = parent_id;
  row.list_id = list;
  // Siblings are grouped by parent, and by list only at top level. A subtask that keeps its parent
  // while its list changes therefore keeps its position.
  const bool group_changed = is_new || parent_id != old_parent || (!parent_id && list != old_list);

  if (!is_new && list != old_list) {
    store::move_subtree_list(sql, user_id, row.id, old_list, list, clock.text);
    if (row.status_id) {
      if (const auto status = store::find_status(sql, user_id, *row.status_id)) {
        row.status_id = status_on_board(store::statuses_of_owner(sql, user_id), *status, list);
      }
    }
  }

  // An index takes precedence over an exact position and renumbers the whole group from 0:
  // inserting at 1 between a and b gives a 0, the task 1 and b 2. Siblings are stored at once, the
  // task's own position only in the row.
  if (p.index) {
    auto siblings = store::sibling_ids(sql, user_id, parent_id, list);
    const auto order = domain::insertAt(std::move(siblings), row.id, p.index);
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] == row.id) {
        row.position = static_cast<double>(i);
      } else {
        store::set_task_position(sql, order[i], static_cast<double>(i));
      }
    }
  } else if (p.position) {
    row.position = *p.position;
  } else if (group_changed) {
    const auto max = store::max_sibling_position(sql, user_id, parent_id, list);
    // Goes after the last sibling on a whole number: a maximum of 4.5 gives 5, an empty group
    // gives 0.
    row.position = max ? std::floor(*max) + 1 : 0;
  }
}

bool complete_task(Context& ctx, soci::session& sql, store::TaskRow& row, const WriteClock& clock) {
  if (row.completed_at) return false;
  row.completed_at = clock.text;
  // Saved before the list's rule can change the status, because the next occurrence must start
  // from the open one.
  const auto open_status = row.status_id;
  if (row.list_id) {
    const auto list = store::find_list(sql, row.owner_id, *row.list_id);
    if (list && list->move_completed_to_status) {
      const auto infos = status_infos(store::statuses_of_owner(sql, row.owner_id));
      for (const auto& s : domain::boardStatusesFor(infos, list->id)) {
        // Uses the first completed status of the board and stops there. The old status is
        // remembered only if it really changes; a board without a completed status leaves the
        // task's status alone.
        if (!s.isCompleted) continue;
        if (row.status_id != s.id) {
          row.status_before_completion = row.status_id;
          row.status_id = s.id;
        }
        break;
      }
    }
  }
  if (row.recurrence) {
    row.next_occurrence_id = spawn_next_occurrence(ctx, sql, row, open_status, clock);
  }
  return true;
}

bool reopen_task(soci::session& sql, store::TaskRow& row, const WriteClock& clock) {
  (void)clock;
  if (!row.completed_at) return false;
  row.completed_at.reset();
  if (row.status_before_completion) {
    const auto current =
        row.status_id ? store::find_status(sql, row.owner_id, *row.status_id) : std::nullopt;
    const auto before = store::find_status(sql, row.owner_id, *row.status_before_completion);
    // The earlier status returns only if it still exists and the current one is missing or
    // completed. A task since moved to an open status stays where it is.
    if ((!current || current->is_completed) && before) row.status_id = before->id;
    row.status_before_completion.reset();
  }
  if (row.next_occurrence_id) {
    const auto next = store::find_task(sql, row.owner_id, *row.next_occurrence_id);
    // spawn_next_occurrence stamps both times with the same clock text, so a difference means the
    // occurrence was written later. One that is edited or completed is kept, and only the link to
    // it is cleared.
    if (next && !next->task.completed_at && next->task.updated_at == next->task.created_at) {
      store::delete_task_subtree(sql, row.owner_id, next->task.id, clock.text);
    }
    row.next_occurrence_id.reset();
  }
  return true;
}

}  // namespace tuvo::api
