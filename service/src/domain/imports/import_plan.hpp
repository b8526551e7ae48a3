#pragma once
// What an import brings in, once read from the file it came in and checked: lists, board columns
// (statuses) and tasks, each naming the others by a key of its own (the source's ids), ready to be
// written in one go. Every importer (a workspace export, another application's backup) produces
// one; a single command writes any of them.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/recurrence.hpp"

namespace tuvo::domain::imports {

// The file cannot be imported; `what()` says why, in words for the person importing.
class ImportRejected : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ListPlan {
  std::string key;
  std::optional<std::string> parent_key;
  std::string name;
  bool is_folder = false;
  bool archived = false;
  double position = 0;
  std::optional<std::string> color;
  std::optional<std::string> icon;
  bool is_project = false;
  std::string project_status = "active";
  std::string outcome;
  bool move_completed_to_status = false;
  bool notify_task_added = true;
  bool notify_task_completed = true;
  std::optional<std::string> default_view;  // ListViewState JSON text
  std::optional<std::string> created_at;    // wire instants; now when absent
  std::optional<std::string> updated_at;
  // The source's inbox: its tasks go into the account's "Inbox" list instead of a new list.
  bool is_inbox = false;
};

struct StatusPlan {
  std::string key;
  std::optional<std::string> list_key;  // none: a global status
  std::string name;
  double position = 0;
  std::optional<std::string> color;
  bool is_completed = false;
  std::optional<std::string> canonical_key;
  std::optional<std::string> created_at;
  std::optional<std::string> updated_at;
};

struct TaskPlan {
  std::string key;
  std::optional<std::string> list_key;
  std::optional<std::string> parent_key;
  std::optional<std::string> status_key;
  std::string title;
  std::string description;
  int priority = 0;
  double position = 0;
  std::optional<std::string> due_at;
  std::optional<std::string> start_at;
  std::optional<std::string> completed_at;
  std::optional<std::string> hide_until;
  std::optional<std::string> remind_at;
  std::vector<std::string> labels;
  std::optional<long long> effort;
  bool is_next_action = false;
  std::optional<RecurrenceRule> recurrence;
  std::optional<std::string> type;
  std::optional<std::string> best_time;
  std::optional<std::string> assignee_id;
  std::optional<std::string> created_at;
  std::optional<std::string> updated_at;
};

struct ImportPlan {
  // Parents before their children, in each group.
  std::vector<ListPlan> lists;
  std::vector<StatusPlan> statuses;
  std::vector<TaskPlan> tasks;
};

// Checks that every key is unique in its group and every reference names an entry of the plan
// (a task's list, parent and status; a list's parent; a status's list), that no list holds
// itself, no task is its own ancestor, folders hold no tasks and lists nest at most `max_depth`
// deep; then orders lists and tasks parents first. Throws ImportRejected naming the first fault.
void check_and_order(ImportPlan& plan, std::size_t max_depth);

// A task whose parent was left out (closed, archived, in no list) becomes a top-level task; then
// the tasks, subtasks and completed ones are counted into an importer's `counts`.
template <class KeySet, class Counts>
void settle_parents(std::vector<TaskPlan>& tasks, const KeySet& imported, Counts& counts) {
  for (auto& task : tasks) {
    if (task.parent_key && !imported.count(*task.parent_key)) task.parent_key.reset();
    if (task.parent_key) {
      ++counts.subtasks;
    } else {
      ++counts.tasks;
    }
    if (task.completed_at) ++counts.completed;
  }
}

}  // namespace tuvo::domain::imports
