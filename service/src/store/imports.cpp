/*
 * Empties an owner's workspace or notes with bulk deletes on the caller's session.
 */
#include "store/imports.hpp"

namespace tuvo::store {

void wipe_workspace(soci::session& sql, const std::string& owner_id, bool keep_global_statuses,
                    const std::string& now) {
  // Copies ids out of the task rows, so it must precede their deletion; a task already recorded
  // keeps its earlier deletion time.
  sql << "INSERT INTO task_tombstones (id, owner_id, deleted_at)"
         " SELECT id, owner_id, :now FROM tasks WHERE owner_id = :o"
         " ON CONFLICT (id) DO NOTHING",
      soci::use(now), soci::use(owner_id);
  sql << "DELETE FROM tasks WHERE owner_id = :o", soci::use(owner_id);
  sql << "DELETE FROM lists WHERE owner_id = :o", soci::use(owner_id);
  // A status without a list_id is global, so the narrower delete passes over it.
  if (keep_global_statuses) {
    sql << "DELETE FROM statuses WHERE owner_id = :o AND list_id IS NOT NULL", soci::use(owner_id);
  } else {
    sql << "DELETE FROM statuses WHERE owner_id = :o", soci::use(owner_id);
  }
}

void wipe_notes(soci::session& sql, const std::string& owner_id) {
  sql << "DELETE FROM notes WHERE owner_id = :o", soci::use(owner_id);
}

}  // namespace tuvo::store
