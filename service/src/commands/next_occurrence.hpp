#pragma once
// The next occurrence of a recurring task being completed.
#include <optional>
#include <string>

#include <soci/soci.h>

#include "commands/actor.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

// Inserts the next occurrence of `row` (a recurring task being completed; `open_status` is the
// status it had while open) with copies of its subtasks, all open, their dates moved like the
// anchor (the due date, else the start) to the rule's next time in the user's zone for scheduling.
// Answers the new task's id; nothing (and no insert) when the series has ended: no next time
// within the dates the API carries, or a moved date outside them.
std::optional<std::string> insert_next_occurrence(const Actor& actor, soci::session& sql,
                                                  const store::TaskRow& row,
                                                  const std::optional<std::string>& open_status,
                                                  const WriteClock& clock);

}  // namespace tuvo::commands
