#pragma once
// The task writes shared by several endpoints: placing a task (new, moved, reordered), completing
// and reopening (with the next occurrence of a recurring task), and applying a field patch.
//
// Recurring tasks: completing one marks it complete and creates its next occurrence as a new open
// task (a copy with its dates moved to the next time of the rule, its subtasks copied open), and
// remembers it on the completed task. Completing an already completed task changes nothing, so a
// replayed completion never creates a second occurrence. Reopening the task removes that occurrence
// again while nobody has touched it (an undo), and otherwise leaves it.
#include <optional>
#include <string>

#include <soci/soci.h>

#include "api_core/context.hpp"
#include "domain/instant.hpp"
#include "records/task_input.hpp"
#include "store/tasks.hpp"

namespace tuvo::api {

struct WriteClock {
  domain::Instant instant = domain::nowInstant();
  std::string text = domain::formatInstant(instant);
};

// Validates and applies the fields of a create or a patch to `row` (the list and parent are
// placed by `place_task`). Checks that a status, and an assignee, may be used.
void apply_fields(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                  const TaskFields& fields);

// Where a task goes: `parent` / `list` when given (an inner nothing meaning "none"), `position`
// counted among the new siblings without the task. Moves the task's subtasks along to a new list.
// With only a list given, the task keeps its parent only when the parent lives in that list.
struct Placement {
  std::optional<Nullable<std::string>> parent;
  std::optional<Nullable<std::string>> list;
  std::optional<long long> index;  // place at this index among the siblings
  std::optional<double> position;  // or set this exact position
};
void place_task(soci::session& sql, const std::string& user_id, store::TaskRow& row,
                const Placement& placement, bool is_new, const WriteClock& clock);

// Both answer whether anything changed; `row` is updated in memory and must be written after.
bool complete_task(Context& ctx, soci::session& sql, store::TaskRow& row, const WriteClock& clock);
bool reopen_task(soci::session& sql, store::TaskRow& row, const WriteClock& clock);

}  // namespace tuvo::api
