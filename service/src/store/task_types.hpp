#pragma once
// The `task_types` table: each user's registry of task kinds.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct TaskTypeRow {
  std::string id;
  std::string owner_id;
  std::string name;
  std::string name_key;  // the name in lower case, unique per owner (set by the store's writes)
  std::string color;
  std::optional<std::string> best_time;
  double position = 0;
  std::string created_at;
  std::string updated_at;
  int task_count = 0;  // read only: the owner's tasks whose `type` is this name
};

std::vector<TaskTypeRow> task_types_of_owner(soci::session& sql, const std::string& owner_id);
std::optional<TaskTypeRow> find_task_type(soci::session& sql, const std::string& owner_id,
                                          const std::string& id);
// Another type of the owner with this name (compared without regard to case), if any.
std::optional<std::string> task_type_named(soci::session& sql, const std::string& owner_id,
                                           const std::string& name);
void insert_task_type(soci::session& sql, const TaskTypeRow& row);
void update_task_type(soci::session& sql, const TaskTypeRow& row);
void delete_task_type(soci::session& sql, const std::string& owner_id, const std::string& id);
// Renames the type on every task of the owner that uses the old name.
void rename_type_on_tasks(soci::session& sql, const std::string& owner_id, const std::string& from,
                          const std::string& to, const std::string& now);
std::optional<double> max_task_type_position(soci::session& sql, const std::string& owner_id);

}  // namespace tuvo::store
