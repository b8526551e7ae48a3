#pragma once
// Per-user view settings of lists: `list_view_modes` and `list_view_states`.
#include <string>
#include <utility>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

// (list id, mode) for the user's lists.
std::vector<std::pair<std::string, std::string>> view_modes(soci::session& sql,
                                                            const std::string& user_id);
void put_view_mode(soci::session& sql, const std::string& user_id, const std::string& list_id,
                   const std::string& mode, const std::string& now);

// (list id, ListViewState JSON text).
std::vector<std::pair<std::string, std::string>> view_states(soci::session& sql,
                                                             const std::string& user_id);
void put_view_state(soci::session& sql, const std::string& user_id, const std::string& list_id,
                    const std::string& state_json, const std::string& now);
void delete_view_state(soci::session& sql, const std::string& user_id, const std::string& list_id);

}  // namespace tuvo::store
