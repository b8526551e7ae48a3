/*
 * Gives a new account its starting rows by writing a workspace and then a list that points at it,
 * both owned by the given user and stamped with the same instant.
 */
#include "store/workspace_seed.hpp"

#include "util/crypto.hpp"

namespace tuvo::store {

std::string seed_personal_workspace(soci::session& sql, const std::string& user_id,
                                    const std::string& now) {
  // Both ids are made here, before any SQL runs, so the list row can name its workspace without
  // reading anything back.
  const std::string workspace_id = new_uuid();
  const std::string list_id = new_uuid();
  const std::string workspace_name = kPersonalWorkspaceName;
  const std::string list_name = kInboxListName;
  // `now` is bound twice because the use elements fill the placeholders by position.
  sql << "INSERT INTO workspaces (id, owner_id, name, is_personal, created_at, updated_at)"
         " VALUES (:id, :owner, :name, 1, :now, :now2)",
      soci::use(workspace_id), soci::use(user_id), soci::use(workspace_name), soci::use(now),
      soci::use(now);
  sql << "INSERT INTO lists (id, owner_id, workspace_id, parent_id, name, kind, position,"
         " archived, created_at, updated_at)"
         " VALUES (:id, :owner, :ws, NULL, :name, 'list', 0, 0, :now, :now2)",
      soci::use(list_id), soci::use(user_id), soci::use(workspace_id), soci::use(list_name),
      soci::use(now), soci::use(now);
  return workspace_id;
}

}  // namespace tuvo::store
