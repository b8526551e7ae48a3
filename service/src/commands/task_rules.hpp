#pragma once
// The rules the task commands share, applied to a row inside the calling command's transaction:
// applying a field patch, placing a task (new, moved, reordered), completing and reopening it.
// The row is changed in memory; the command writes it.
//
// Recurring tasks: completing one creates its next occurrence as a new open task (a copy with its
// dates moved to the next time of the rule, its subtasks copied open) and remembers it on the
// completed task. Completing an already completed task changes nothing, so a replayed completion
// never creates a second occurrence. Reopening removes that occurrence again while nobody has
// touched it (an undo), and otherwise leaves it.
#include <optional>
#include <string>

#include <soci/soci.h>

#include "commands/actor.hpp"
#include "records/task_input.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

using api::Nullable;
using api::TaskFields;

// Validates and applies the fields of a create or a patch (the list and parent are placed by
// `place_task`). Checks that a status, and an assignee, may be used.
void apply_fields(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                  const TaskFields& fields);

// Where a task goes: `parent` / `list` when given (an inner nothing meaning "none"). Moves the
// task's subtasks along to a new list. With only a list given, the task keeps its parent only
// when the parent lives in that list. A new or regrouped task goes to the end of its siblings.
struct Placement {
  std::optional<Nullable<std::string>> parent;
  std::optional<Nullable<std::string>> list;
  std::optional<long long> index;  // place at this index among the siblings (without the task)
  std::optional<double> position;  // or set this exact position
};
void place_task(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                const Placement& placement, bool is_new, const WriteClock& clock);

// Both answer whether anything changed.
bool mark_completed(const Actor& actor, soci::session& sql, store::TaskRow& row,
                    const WriteClock& clock);
bool mark_reopened(soci::session& sql, store::TaskRow& row, const WriteClock& clock);

}  // namespace tuvo::commands
