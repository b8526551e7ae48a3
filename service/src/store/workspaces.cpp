/*
 * Every query here applies the same rule of access: a user reaches a workspace by owning it or
 * through a membership row with `accepted = 1`, so a pending invitation gives nothing. The rule is
 * written out in each access query, and a change to it must be made in all of them to keep listing
 * and permission checks in agreement.
 */
#include "store/workspaces.hpp"

#include "records/descriptions.hpp"
#include "store/record_rows.hpp"

namespace tuvo::store {

std::vector<WorkspaceView> workspaces_of_user(soci::session& sql, const std::string& user_id) {
  const auto& record = records::workspace_description();
  Query q;
  const auto user = q.text(user_id);
  static const std::string columns = select_list(record, "w");
  // EXISTS rather than a join on members keeps a workspace to one row, even if its owner is also a
  // member. Ownership sorts before `is_personal`, so someone else's personal workspace that the
  // user joined still comes after all of the user's own.
  q << "SELECT " << columns
    << " FROM workspaces w JOIN users u ON u.id = w.owner_id WHERE w.owner_id = " << user
    << " OR EXISTS (SELECT 1 FROM workspace_members m WHERE m.workspace_id = w.id AND m.user_id = "
    << q.text(user_id) << " AND m.accepted = 1) ORDER BY CASE WHEN w.owner_id = " << q.text(user_id)
    << " THEN 0 ELSE 1 END, w.is_personal DESC, w.created_at, w.id";
  auto rows = read_rows(sql, record, q);
  for (auto& row : rows) {
    row.is_owner = row.owner_id == user_id;
    if (row.is_owner) row.owner_email.reset();  // only a joined workspace names its owner
  }
  return rows;
}

bool can_use_workspace(soci::session& sql, const std::string& user_id,
                       const std::string& workspace_id) {
  int count = 0;
  // The user id is bound twice under two names because the bindings follow the placeholders by
  // position.
  sql << "SELECT COUNT(*) FROM workspaces w WHERE w.id = :w AND (w.owner_id = :u OR EXISTS"
         " (SELECT 1 FROM workspace_members m WHERE m.workspace_id = w.id AND m.user_id = :u2"
         " AND m.accepted = 1))",
      soci::into(count), soci::use(workspace_id), soci::use(user_id), soci::use(user_id);
  return count > 0;
}

bool works_in_list_workspace(soci::session& sql, const std::string& user_id,
                             const std::string& list_id) {
  int count = 0;
  // An unknown list, or one without a workspace, drops out of the join and gives false.
  sql << "SELECT COUNT(*) FROM lists l JOIN workspaces w ON w.id = l.workspace_id"
         " WHERE l.id = :l AND (w.owner_id = :a OR EXISTS (SELECT 1 FROM workspace_members m"
         " WHERE m.workspace_id = w.id AND m.user_id = :a2 AND m.accepted = 1))",
      soci::into(count), soci::use(list_id), soci::use(user_id), soci::use(user_id);
  return count > 0;
}

std::optional<std::string> personal_workspace_id(soci::session& sql, const std::string& user_id) {
  std::string id;
  sql << "SELECT id FROM workspaces WHERE owner_id = :u AND is_personal = 1"
         " ORDER BY created_at, id LIMIT 1",
      soci::into(id), soci::use(user_id);
  // Without a row `id` would just stay empty, so the check is what separates "none" from a result.
  if (!sql.got_data()) return std::nullopt;
  return id;
}

}  // namespace tuvo::store
