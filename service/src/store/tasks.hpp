#pragma once
// The `tasks` table with its labels (`task_labels`) and tombstones (`task_tombstones`).
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/smart_filter.hpp"
#include "store/query.hpp"

namespace tuvo::store {

struct TaskRow {
  std::string id;
  std::string owner_id;
  std::optional<std::string> list_id;
  std::optional<std::string> parent_task_id;
  std::string title;
  std::string description;
  std::optional<std::string> status_id;
  int priority = 0;
  double position = 0;
  std::optional<std::string> due_at;
  std::optional<std::string> start_at;
  std::optional<std::string> completed_at;
  std::optional<std::string> hide_until;
  std::optional<std::string> remind_at;
  std::string context_tags = "[]";  // JSON array text
  std::optional<long long> effort;
  bool is_next_action = false;
  std::optional<std::string> recurrence;  // JSON object text
  std::optional<std::string> task_type;
  std::optional<std::string> best_time;
  std::optional<std::string> assignee_id;
  std::string created_at;
  std::string updated_at;
  std::optional<std::string> recurrence_origin;
  std::optional<std::string> next_occurrence_id;
  std::optional<std::string> status_before_completion;
};

// A row as reads return it: the task, its numbers of direct subtasks and of attachments, the
// list of its parent task (for deciding whether a subtask whose parent is not in the read is a
// root), and whether it waits on an open task.
struct TaskRead {
  TaskRow task;
  int subtask_count = 0;
  int attachment_count = 0;
  std::optional<std::string> parent_list_id;
  bool blocked = false;
};

// "SELECT <every column of t>, <subtask count>, <parent's list> FROM tasks t LEFT JOIN tasks p ..."
// Append conditions starting with " WHERE ". `prefix` goes before it (a WITH clause).
Query select_tasks(std::string_view prefix = {});
// Runs a query begun with select_tasks(). On SQLite the rows are read through the C API directly,
// on PostgreSQL through libpq (these reads return up to thousands of rows, where the generic
// layer's cost per column adds up); in `read_tasks_portable`, through SOCI. All give the same rows.
std::vector<TaskRead> read_tasks(soci::session& sql, Query& query);
std::vector<TaskRead> read_tasks_portable(soci::session& sql, Query& query);
// Every open task of the owner, scheduled or not, deferred ones included (the next-actions queue
// must know a parent's open subtasks whether or not they show; the calendar plans around them).
std::vector<TaskRead> open_tasks_of_owner(soci::session& sql, const std::string& owner_id);

std::optional<TaskRead> find_task(soci::session& sql, const std::string& owner_id,
                                  const std::string& id);

// The owner's tasks a smart filter (or a plain read) selects, of one list when given: in list
// order, or newest completion first when the query asks for it.
std::vector<TaskRead> tasks_matching(soci::session& sql, const std::string& owner_id,
                                     const domain::FilterQuery& query,
                                     const std::optional<std::string>& list_id);

// Which of the owner's tasks a read of lists selects.
struct TaskScope {
  std::optional<std::vector<std::string>> lists;  // these lists only; nothing: every task
  bool unfiled_too = false;                       // with `lists`: the tasks of no list as well
  bool open_only = false;
  std::optional<std::string> visible_at;  // leave out tasks deferred past this instant
  bool list_order = false;                // by position, creation and id (else unordered)
};
std::vector<TaskRead> tasks_in_scope(soci::session& sql, const std::string& owner_id,
                                     const TaskScope& scope);

// The owner's tasks carrying a status.
std::vector<TaskRead> tasks_with_status(soci::session& sql, const std::string& owner_id,
                                        const std::string& status_id);
// The task and all its descendants (owner's only).
std::vector<TaskRead> read_subtree(soci::session& sql, const std::string& owner_id,
                                   const std::string& id);
// Which account holds the id (live or deleted), for telling "yours, deleted" from "not yours".
std::optional<std::string> task_owner(soci::session& sql, const std::string& id);
bool is_tombstoned(soci::session& sql, const std::string& owner_id, const std::string& id);

void insert_task(soci::session& sql, const TaskRow& row);
// Writes every column of the row (by id) and its labels.
void update_task(soci::session& sql, const TaskRow& row);

// The task and all its descendants, in breadth-first order (the task first).
std::vector<std::string> task_subtree_ids(soci::session& sql, const std::string& owner_id,
                                          const std::string& id);
// Deletes the tasks (their descendants go with them) and remembers every deleted id.
void delete_task_subtree(soci::session& sql, const std::string& owner_id, const std::string& id,
                         const std::string& now);
// Tombstones for every task in the lists below (and including) `list_id` and their descendants
// anywhere, before the lists are deleted.
void tombstone_tasks_of_lists(soci::session& sql, const std::string& owner_id,
                              const std::string& list_id, const std::string& now);

// The largest position among a sibling group (the children of a parent, or the top-level tasks of
// a list or of no list); nothing when the group is empty.
std::optional<double> max_sibling_position(soci::session& sql, const std::string& owner_id,
                                           const std::optional<std::string>& parent_task_id,
                                           const std::optional<std::string>& list_id);
// The ids of a sibling group in position order.
std::vector<std::string> sibling_ids(soci::session& sql, const std::string& owner_id,
                                     const std::optional<std::string>& parent_task_id,
                                     const std::optional<std::string>& list_id);
// Sets a position without touching `updatedAt` (order is not content).
void set_task_position(soci::session& sql, const std::string& id, double position);
// Moves the task and those of its descendants that shared its list to another list.
void move_subtree_list(soci::session& sql, const std::string& owner_id, const std::string& id,
                       const std::optional<std::string>& from_list,
                       const std::optional<std::string>& to_list, const std::string& now);

// A label in use on tasks and notes (one namespace): its name as first spelled, and how many of
// the owner's tasks and notes carry it.
struct LabelRow {
  std::string name;
  int task_count = 0;
  int note_count = 0;
};
// Labels in use, ordered by name without regard to case.
std::vector<LabelRow> labels_in_use(soci::session& sql, const std::string& owner_id);

}  // namespace tuvo::store
