/*
 * Keeps one settings row per user, created by whichever setter runs first. Each setter is an
 * upsert that changes its own column and updated_at, so remembering an offset leaves a stored zone
 * alone. Reading never creates a row.
 */
#include "store/task_settings.hpp"

#include "store/sql_values.hpp"

namespace tuvo::store {

TaskSettings task_settings(soci::session& sql, const std::string& user_id) {
  NullableText zone;
  int offset = 0;
  soci::indicator offset_ind = soci::i_null;
  int seeded = 0;
  // statuses_seeded is read without an indicator, and SOCI throws on a NULL there. The setters
  // that omit it therefore depend on the column supplying a non-null value.
  sql << "SELECT time_zone, tz_offset, statuses_seeded FROM task_settings WHERE user_id = :u",
      soci::into(zone.value, zone.ind), soci::into(offset, offset_ind), soci::into(seeded),
      soci::use(user_id);
  TaskSettings out;
  // A user with no row gets the defaults: no zone, no offset and not seeded.
  if (!sql.got_data()) return out;
  out.time_zone = zone.get();
  // The indicator separates a stored offset of 0, which is UTC, from none being known.
  if (offset_ind == soci::i_ok) out.tz_offset = offset;
  out.statuses_seeded = seeded != 0;
  return out;
}

void remember_time_zone(soci::session& sql, const std::string& user_id,
                        const std::string& time_zone, const std::string& now) {
  sql << "INSERT INTO task_settings (user_id, time_zone, updated_at) VALUES (:u, :z, :now)"
         " ON CONFLICT (user_id) DO UPDATE SET time_zone = excluded.time_zone,"
         " updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(time_zone), soci::use(now);
}

void remember_tz_offset(soci::session& sql, const std::string& user_id, int tz_offset,
                        const std::string& now) {
  sql << "INSERT INTO task_settings (user_id, tz_offset, updated_at) VALUES (:u, :z, :now)"
         " ON CONFLICT (user_id) DO UPDATE SET tz_offset = excluded.tz_offset,"
         " updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(tz_offset), soci::use(now);
}

// The flag is only ever set here, not cleared, so repeated calls change nothing but updated_at.
void mark_statuses_seeded(soci::session& sql, const std::string& user_id, const std::string& now) {
  sql << "INSERT INTO task_settings (user_id, statuses_seeded, updated_at) VALUES (:u, 1, :now)"
         " ON CONFLICT (user_id) DO UPDATE SET statuses_seeded = 1,"
         " updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(now);
}

}  // namespace tuvo::store
