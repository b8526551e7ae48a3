#pragma once
// Where every task command writes a task row, inside its own transaction. Besides the row this
// keeps what follows from it:
// - the task's history (`task_activity`): who (the actor and its source), what (domain/
//   task_activity.hpp: the fields that changed, with their old and new values) and when, so any
//   caller of the task commands (the interface, the assistant) is in the history alike;
// - the wikilinks of its description (`task_links`), for links and backlinks;
// - its list memberships: the home list is never also one of the other lists.
#include <optional>
#include <string>

#include <soci/soci.h>

#include "commands/actor.hpp"
#include "domain/task_activity.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

// Inserts a new task and records "created".
void insert_task_row(const Actor& actor, soci::session& sql, const store::TaskRow& row,
                     const WriteClock& clock);

// Writes the task's row and records how it differs from `before` (nothing when it does not).
void save_task_row(const Actor& actor, soci::session& sql, const store::TaskRow& before,
                   const store::TaskRow& row, const WriteClock& clock);

// Records entries about a change the row does not hold (the task's other lists, what it waits
// on), in this order.
void record_task_activity(const Actor& actor, soci::session& sql, const std::string& task_id,
                          const std::vector<domain::ActivityEntry>& entries,
                          const WriteClock& clock);

// The row's fields as the history compares them.
domain::TaskSnapshot snapshot_of(const store::TaskRow& row);

}  // namespace tuvo::commands
