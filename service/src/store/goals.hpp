#pragma once
// Goals, their key results (`key_results`), the tasks a key result tracks (`key_result_tasks`)
// and the daily progress samples (`key_result_days`), with the counts progress is computed from.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct GoalRow {
  std::string id;
  std::string owner_id;
  std::string name;
  std::string description;
  std::optional<std::string> icon;
  std::optional<std::string> color;
  std::string mode = "okr";                // "okr" or "simple"
  std::optional<std::string> target_date;  // an instant: the end of the target day
  bool is_archived = false;
  std::string created_at;
  std::string updated_at;
};

struct KeyResultRow {
  std::string id;
  std::string goal_id;
  std::string owner_id;
  std::string title;
  std::string kind = "metric";  // "metric", "task" or "list"
  double start_value = 0;
  double target_value = 100;
  double current_value = 0;
  std::string unit;
  std::optional<std::string> linked_list_id;
  double position = 0;
  std::string created_at;
  std::string updated_at;
};

// The owner's goals, oldest first; only archived or only active ones when asked.
std::vector<GoalRow> goals_of_owner(soci::session& sql, const std::string& owner_id,
                                    std::optional<bool> archived = std::nullopt);
std::optional<GoalRow> find_goal(soci::session& sql, const std::string& owner_id,
                                 const std::string& id);
void insert_goal(soci::session& sql, const GoalRow& row);
// Writes every settable column of the row (by id and owner).
void update_goal(soci::session& sql, const GoalRow& row);
// Deletes the goal with its key results; lists that rolled up to it forget it. Answers whether
// any list did.
bool delete_goal(soci::session& sql, const std::string& owner_id, const std::string& id,
                 const std::string& now);

// The owner's key results (of one goal when given), in display order.
std::vector<KeyResultRow> key_results_of_owner(
    soci::session& sql, const std::string& owner_id,
    const std::optional<std::string>& goal_id = std::nullopt);
std::optional<KeyResultRow> find_key_result(soci::session& sql, const std::string& owner_id,
                                            const std::string& id);
int count_key_results(soci::session& sql, const std::string& goal_id);
// A position after every key result of the goal.
double next_key_result_position(soci::session& sql, const std::string& goal_id);
void insert_key_result(soci::session& sql, const KeyResultRow& row);
void update_key_result(soci::session& sql, const KeyResultRow& row);
void delete_key_result(soci::session& sql, const std::string& owner_id, const std::string& id);
// Replaces the tasks the key result tracks (in this order).
void set_key_result_tasks(soci::session& sql, const std::string& key_result_id,
                          const std::vector<std::string>& task_ids);

// A task a key result tracks, as the goal shows it.
struct KeyResultTask {
  std::string key_result_id;
  std::string task_id;
  std::string title;
  bool done = false;
  std::optional<std::string> due_at;
};
// The tracked tasks of the owner's key results (of one goal when given), in linking order.
std::vector<KeyResultTask> key_result_tasks(soci::session& sql, const std::string& owner_id,
                                       const std::optional<std::string>& goal_id = std::nullopt);

// Every task of a list, subtasks included, and how many of them are complete.
struct ListTaskCount {
  int total = 0;
  int completed = 0;
};
std::map<std::string, ListTaskCount> task_counts_by_list(soci::session& sql,
                                                         const std::string& owner_id);

// Open tasks of the owner due before `before` (an instant).
struct OverdueTask {
  std::string task_id;
  std::optional<std::string> list_id;
};
std::vector<OverdueTask> overdue_tasks(soci::session& sql, const std::string& owner_id,
                                       const std::string& before);

// Daily progress samples of the owner's key results from the local day `since` on.
struct ProgressDay {
  std::string key_result_id;
  std::string day;  // "YYYY-MM-DD"
  int progress = 0;
};
std::vector<ProgressDay> progress_days(soci::session& sql, const std::string& owner_id,
                                       const std::string& since);
// Sets the sample of the key result's day (the latest value of the day wins).
void save_progress_day(soci::session& sql, const ProgressDay& sample);
// Forgets the owner's samples of days before `before`.
void prune_progress_days(soci::session& sql, const std::string& owner_id,
                         const std::string& before);
// The accounts that have key results.
std::vector<std::string> owners_with_key_results(soci::session& sql);

}  // namespace tuvo::store
