#pragma once
// The task writes, one command each (commands/<verb>_<noun>.cpp). Each runs in its own
// transaction, answers the task as reads return it, and publishes "tasks" after the commit when
// something changed. Client-minted ids are kept; a repeated create with the same id answers the
// existing task; a repeated delete changes nothing; a write to a deleted task answers 404.
#include <optional>
#include <string>
#include <vector>

#include "commands/actor.hpp"
#include "commands/task_rules.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

struct CreatedTask {
  store::TaskRead task;
  bool created = false;  // false: the id was known, and the task is answered as it is
};
// A task, or with `parent_id` a subtask of it. `fields.title` is required.
CreatedTask create_task(const Actor& actor, const std::optional<std::string>& id,
                        const TaskFields& fields, const std::optional<std::string>& parent_id);

// A patch: fields, placement (`parentTaskId`, `listId`, `position`) and completion.
store::TaskRead update_task(const Actor& actor, const std::string& id, const TaskFields& fields);

// Deletes the task and its subtasks, remembering their ids; answers whether it was there (a
// repeated delete answers false; an unknown id 404).
bool delete_task(const Actor& actor, const std::string& id);

// Moves the task under `fields.parent_task_id` and/or into `fields.list_id`, at `index` among
// its new siblings (the end when nothing).
store::TaskRead reparent_task(const Actor& actor, const std::string& id, const TaskFields& fields,
                              std::optional<long long> index);

// Numbers the tasks 0, 1, 2, … in this order (positions only; `updatedAt` stays).
void reorder_tasks(const Actor& actor, const std::vector<std::string>& ids);

store::TaskRead set_next_action(const Actor& actor, const std::string& id, bool is_next_action);

// Completes or reopens the task (see task_rules.hpp for recurring tasks).
store::TaskRead complete_task(const Actor& actor, const std::string& id, bool completed);

}  // namespace tuvo::commands
