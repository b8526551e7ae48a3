#pragma once
// Workflow statuses, global and per list. A set (one list's statuses, or the global ones) keeps at
// most one completed column: marking one clears the others. Each command publishes "statuses"
// (and "tasks" when tasks changed) after its commit.
#include <optional>
#include <string>

#include "commands/actor.hpp"
#include "store/statuses.hpp"

namespace tuvo::commands {

// Creates the default global statuses ("To Do", "In Progress", "Done") the first time a user's
// statuses are needed; cheap after that. Runs its own transaction: call it outside any other.
void seed_statuses(const Actor& actor);

// A new status, at the end of its set (the list's, when `list_id` is given).
struct NewStatus {
  std::string name;
  std::optional<std::string> color;
  std::optional<std::string> canonical_key;
  bool is_completed = false;
  std::optional<std::string> list_id;
};
store::StatusRow create_status(const Actor& actor, const NewStatus& status);

// The fields a status update changes; absent ones stay.
struct StatusPatch {
  std::optional<std::string> name;
  std::optional<std::optional<std::string>> color;
  std::optional<std::optional<std::string>> canonical_key;
  std::optional<bool> is_completed;
  std::optional<double> position;
};
store::StatusRow update_status(const Actor& actor, const std::string& id, const StatusPatch& patch);

// Deletes a status. Its tasks move to `reassign_to` (and to the list `move_to_list`) when given;
// otherwise they keep their list and lose the status. A subtask moved away from its parent's list
// becomes a top-level task there.
void delete_status(const Actor& actor, const std::string& id,
                   const std::optional<std::string>& reassign_to,
                   const std::optional<std::string>& move_to_list);

}  // namespace tuvo::commands
