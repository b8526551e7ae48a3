#pragma once
// The writes of lists and folders, one command each. A list created under a parent takes the
// parent's workspace; a folder holds no tasks of its own; deleting a list deletes everything
// inside it. Each publishes "lists" (and what else changed) after its commit; the answer is read
// afterwards (reads/lists.hpp).
#include <optional>
#include <string>

#include "commands/actor.hpp"

namespace tuvo::commands {

struct NewList {
  std::string name;
  bool is_folder = false;
  bool is_project = false;
  std::optional<std::string> color;
  std::optional<std::string> icon;
  std::optional<std::string> parent_id;     // under this list (and in its workspace)
  std::optional<std::string> workspace_id;  // else in this workspace; else the personal one
};
// Answers the new list's id. It goes to the end of its siblings.
std::string create_list(const Actor& actor, const NewList& list);

// The settings a list update changes; absent ones stay.
struct ListPatch {
  std::optional<std::string> name;
  std::optional<std::optional<std::string>> color;
  std::optional<std::optional<std::string>> icon;
  std::optional<bool> move_completed_to_status;
  std::optional<bool> notify_task_added;
  std::optional<bool> notify_task_completed;
  std::optional<bool> is_project;
  std::optional<std::string> outcome;
  std::optional<std::string> project_status;
  std::optional<std::optional<std::string>> goal_id;  // an inner nothing clears it
};
void update_list(const Actor& actor, const std::string& id, const ListPatch& patch);

// Moves the list (with the lists inside it) under `parent_id` (nothing: to the top) at `index`
// among its new siblings (the end when nothing). Lists moved into another workspace's list
// change workspace with it.
void move_list(const Actor& actor, const std::string& id,
               const std::optional<std::string>& parent_id, std::optional<long long> index);

// Moves a top-level list, and the lists inside it, to another workspace the user can use.
void assign_list_workspace(const Actor& actor, const std::string& id,
                           const std::string& workspace_id);

void archive_list(const Actor& actor, const std::string& id, bool archived);

// Deletes the list with the lists, tasks and statuses inside it (the tasks' ids are remembered).
void delete_list(const Actor& actor, const std::string& id);

}  // namespace tuvo::commands
