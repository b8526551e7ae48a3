#pragma once
// The `statuses` table.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/statuses.hpp"

namespace tuvo::store {

struct StatusRow {
  std::string id;
  std::string owner_id;
  std::optional<std::string> list_id;
  std::string name;
  double position = 0;
  std::optional<std::string> color;
  bool is_completed = false;
  std::optional<std::string> canonical_key;
  std::string created_at;
  std::string updated_at;
  int task_count = 0;  // read only: the owner's tasks filed under it, in any list
};

// Every status of the owner: the global ones first, then per list; each group by position.
std::vector<StatusRow> statuses_of_owner(soci::session& sql, const std::string& owner_id);
std::optional<StatusRow> find_status(soci::session& sql, const std::string& owner_id,
                                     const std::string& id);
void insert_status(soci::session& sql, const StatusRow& row);
void update_status(soci::session& sql, const StatusRow& row);
void delete_status(soci::session& sql, const std::string& owner_id, const std::string& id);
// Unmarks every other completed status of the same set (the same list, or the global ones).
void clear_other_completed(soci::session& sql, const StatusRow& keep, const std::string& now);
// The largest position in a status set; nothing when the set is empty.
std::optional<double> max_status_position(soci::session& sql, const std::string& owner_id,
                                          const std::optional<std::string>& list_id);

// The statuses as the board and workflow rules read them.
domain::StatusInfo status_info(const StatusRow& row);
std::vector<domain::StatusInfo> status_infos(const std::vector<StatusRow>& rows);
// Every status of the owner, in the order of statuses_of_owner, without their task counts.
std::vector<domain::StatusInfo> status_infos_of_owner(soci::session& sql,
                                                      const std::string& owner_id);

}  // namespace tuvo::store
