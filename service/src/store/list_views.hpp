#pragma once
// Per-user view settings of lists: `list_view_modes` and `list_view_states`.
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

// The view a user last chose for a list: "list", "board" or "gantt".
struct ViewModeRow {
  std::string user_id;
  std::string list_id;
  std::string view;
  std::string updated_at;
};

// A user's saved view of a list (ListViewState JSON text).
struct ViewStateRow {
  std::string user_id;
  std::string list_id;
  std::string state;
  std::string updated_at;
};

// The user's rows for lists that exist, by list id.
std::vector<ViewModeRow> view_modes(soci::session& sql, const std::string& user_id);
void put_view_mode(soci::session& sql, const ViewModeRow& row);

std::vector<ViewStateRow> view_states(soci::session& sql, const std::string& user_id);
void put_view_state(soci::session& sql, const ViewStateRow& row);
void delete_view_state(soci::session& sql, const std::string& user_id, const std::string& list_id);

}  // namespace tuvo::store
