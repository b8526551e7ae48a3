#pragma once
// The `lists` table (lists and folders) as the task area reads and writes it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct ListRow {
  std::string id;
  std::string owner_id;
  std::optional<std::string> workspace_id;
  std::optional<std::string> parent_id;
  std::string name;
  bool is_folder = false;
  double position = 0;
  bool archived = false;
  std::string created_at;
  std::string updated_at;
  std::optional<std::string> color;
  std::optional<std::string> icon;
  bool is_project = false;
  std::string project_status = "active";
  std::string outcome;
  std::optional<std::string> goal_id;
  bool move_completed_to_status = false;
  bool notify_task_added = true;
  bool notify_task_completed = true;
  std::optional<std::string> default_view;  // ListViewState JSON text
};

// Every list of the owner (archived ones too).
std::vector<ListRow> lists_of_owner(soci::session& sql, const std::string& owner_id);
std::optional<ListRow> find_list(soci::session& sql, const std::string& owner_id,
                                 const std::string& id);

void insert_list(soci::session& sql, const ListRow& row);
// Writes every column of the row (by id) but its kind and creation.
void update_list(soci::session& sql, const ListRow& row);
void set_list_place(soci::session& sql, const std::string& id,
                    const std::optional<std::string>& parent_id, double position,
                    const std::string& now);
void set_list_workspace(soci::session& sql, const std::string& id,
                        const std::optional<std::string>& workspace_id, const std::string& now);
// Deletes the list; nested lists, their tasks and statuses go by cascade.
void delete_list(soci::session& sql, const std::string& owner_id, const std::string& id);

// Open tasks per list id, for the owner's lists.
std::map<std::string, int> open_task_counts(soci::session& sql, const std::string& owner_id);

}  // namespace tuvo::store
