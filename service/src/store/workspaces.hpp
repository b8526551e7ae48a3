#pragma once
// Workspaces as the task area reads them: the ones a user owns or has joined.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct WorkspaceView {
  std::string id;
  std::string owner_id;
  std::string name;
  std::optional<std::string> icon_url;
  bool is_personal = false;
  bool is_owner = false;
  int member_count = 0;                    // accepted members besides the owner
  std::optional<std::string> owner_email;  // for a workspace the user has joined
};

// The user's personal workspace first, then the other workspaces they own, then those they have
// joined (accepted), each group by creation time.
std::vector<WorkspaceView> workspaces_of_user(soci::session& sql, const std::string& user_id);
// Whether the user owns the workspace or has joined it.
bool can_use_workspace(soci::session& sql, const std::string& user_id,
                       const std::string& workspace_id);
// Whether the user owns the workspace of the list or has joined it.
bool works_in_list_workspace(soci::session& sql, const std::string& user_id,
                             const std::string& list_id);
// The user's personal workspace, if they have one.
std::optional<std::string> personal_workspace_id(soci::session& sql, const std::string& user_id);

}  // namespace tuvo::store
