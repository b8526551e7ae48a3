/*
 * Reads and writes the shutdown kept per user and day. Both lookups share one reader that differs
 * only in its condition and in whether a day is bound; writing is a single upsert, and the
 * nullable columns pass through value and indicator pairs in both directions.
 */
#include "store/shutdowns.hpp"

#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// The condition must name the user placeholder first and the day second, exactly when a day is
// passed, since the values are bound by position.
std::optional<ShutdownRow> read_one(soci::session& sql, const std::string& where,
                                    const std::string& user_id, const std::string* day) {
  ShutdownRow row;
  NullableText note;
  NullableText handoff;
  const std::string query =
      "SELECT user_id, day, note_id, handoff, saved_at FROM shutdowns WHERE " + where;
  if (day) {
    sql << query, soci::into(row.user_id), soci::into(row.day), soci::into(note.value, note.ind),
        soci::into(handoff.value, handoff.ind), soci::into(row.saved_at), soci::use(user_id),
        soci::use(*day);
  } else {
    sql << query, soci::into(row.user_id), soci::into(row.day), soci::into(note.value, note.ind),
        soci::into(handoff.value, handoff.ind), soci::into(row.saved_at), soci::use(user_id);
  }
  if (!sql.got_data()) return std::nullopt;
  row.note_id = note.get();
  row.handoff = handoff.get();
  return row;
}

}  // namespace

std::optional<ShutdownRow> find_shutdown(soci::session& sql, const std::string& user_id,
                                         const std::string& day) {
  return read_one(sql, "user_id = :u AND day = :d", user_id, &day);
}

std::optional<ShutdownRow> latest_shutdown(soci::session& sql, const std::string& user_id) {
  return read_one(sql, "user_id = :u ORDER BY saved_at DESC, day DESC LIMIT 1", user_id, nullptr);
}

void put_shutdown(soci::session& sql, const ShutdownRow& row) {
  // Named locals keep the values and indicators alive until the statement has run; an absent note
  // is bound as NULL, so saving the same day again without one clears the stored note_id.
  NullableParam note(row.note_id);
  NullableParam handoff(row.handoff);
  sql << "INSERT INTO shutdowns (user_id, day, note_id, handoff, saved_at)"
         " VALUES (:u, :d, :note, :handoff, :saved)"
         " ON CONFLICT (user_id, day) DO UPDATE SET note_id = excluded.note_id,"
         " handoff = excluded.handoff, saved_at = excluded.saved_at",
      soci::use(row.user_id), soci::use(row.day), soci::use(note.value, note.ind),
      soci::use(handoff.value, handoff.ind), soci::use(row.saved_at);
}

}  // namespace tuvo::store
