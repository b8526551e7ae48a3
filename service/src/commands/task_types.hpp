#pragma once
// The user's task-type registry. Names are unique per user (without regard to case; 409
// DUPLICATE_NAME otherwise). Renaming a type renames it on the tasks that use it; deleting one
// leaves those tasks' `type` as it was (a task may name a type that no longer exists). Each
// publishes "tasks" after its commit.
#include <optional>
#include <string>

#include <soci/soci.h>

#include "commands/actor.hpp"
#include "store/task_types.hpp"

namespace tuvo::commands {

struct NewTaskType {
  std::string name;
  std::string color;
  std::optional<std::string> best_time;
};
// A new type at the end of the registry.
store::TaskTypeRow create_task_type(const Actor& actor, const NewTaskType& type);

struct TaskTypePatch {
  std::optional<std::string> name;
  std::optional<std::string> color;
  std::optional<std::optional<std::string>> best_time;
  std::optional<double> position;
};
store::TaskTypeRow update_task_type(const Actor& actor, const std::string& id,
                                    const TaskTypePatch& patch);

void delete_task_type(const Actor& actor, const std::string& id);

// 409 DUPLICATE_NAME when another of the user's types (not `self`) has the name.
void require_unique_type_name(soci::session& sql, const std::string& user_id,
                              const std::string& name, const std::string& self);

}  // namespace tuvo::commands
