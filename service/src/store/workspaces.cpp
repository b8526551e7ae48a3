#include "store/workspaces.hpp"

#include "store/sql_values.hpp"

namespace tuvo::store {

std::vector<WorkspaceView> workspaces_of_user(soci::session& sql, const std::string& user_id) {
  std::vector<WorkspaceView> out;
  WorkspaceView row;
  NullableText icon, owner_email;
  int personal = 0, owner = 0;
  soci::statement st =
      (sql.prepare
           << "SELECT w.id, w.name, w.icon_url, w.is_personal, CASE WHEN w.owner_id = :u THEN 1"
              " ELSE 0 END AS is_owner,"
              " (SELECT COUNT(*) FROM workspace_members m WHERE m.workspace_id = w.id AND"
              " m.accepted = 1 AND (m.user_id IS NULL OR m.user_id <> w.owner_id)),"
              " CASE WHEN w.owner_id = :u2 THEN NULL ELSE u.email END"
              " FROM workspaces w JOIN users u ON u.id = w.owner_id"
              " WHERE w.owner_id = :u3 OR EXISTS (SELECT 1 FROM workspace_members m WHERE"
              " m.workspace_id = w.id AND m.user_id = :u4 AND m.accepted = 1)"
              " ORDER BY is_owner DESC, w.is_personal DESC, w.created_at, w.id",
       soci::into(row.id), soci::into(row.name), soci::into(icon.value, icon.ind),
       soci::into(personal), soci::into(owner), soci::into(row.member_count),
       soci::into(owner_email.value, owner_email.ind), soci::use(user_id), soci::use(user_id),
       soci::use(user_id), soci::use(user_id));
  st.execute();
  while (st.fetch()) {
    row.icon_url = icon.get();
    row.is_personal = personal != 0;
    row.is_owner = owner != 0;
    row.owner_email = owner_email.get();
    out.push_back(row);
  }
  return out;
}

bool can_use_workspace(soci::session& sql, const std::string& user_id,
                       const std::string& workspace_id) {
  int count = 0;
  sql << "SELECT COUNT(*) FROM workspaces w WHERE w.id = :w AND (w.owner_id = :u OR EXISTS"
         " (SELECT 1 FROM workspace_members m WHERE m.workspace_id = w.id AND m.user_id = :u2"
         " AND m.accepted = 1))",
      soci::into(count), soci::use(workspace_id), soci::use(user_id), soci::use(user_id);
  return count > 0;
}

bool works_in_list_workspace(soci::session& sql, const std::string& user_id,
                             const std::string& list_id) {
  int count = 0;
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
  if (!sql.got_data()) return std::nullopt;
  return id;
}

}  // namespace tuvo::store
