#pragma once
// What every new account starts with: its personal workspace holding one "Inbox" list.
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

inline constexpr const char* kPersonalWorkspaceName = "Personal Workspace";
inline constexpr const char* kInboxListName = "Inbox";

// Creates both; answers the workspace id.
std::string seed_personal_workspace(soci::session& sql, const std::string& user_id,
                                    const std::string& now);

}  // namespace tuvo::store
