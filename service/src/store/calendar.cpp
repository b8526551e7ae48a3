/*
 * Reads and writes one preferences row and one feed copy row per user, both keyed by user_id, so
 * saving again updates the existing row. The feed digest ties a copy to the address it came from:
 * the body is handed out, and a check is recorded on an existing copy, only when the digests
 * match. Optional fields travel as a value with an indicator, which keeps NULL distinct from an
 * empty string. A full download goes through put_feed_copy, while a check without new content goes
 * through mark_feed_checked.
 */
#include "store/calendar.hpp"

#include "store/sql_values.hpp"

namespace tuvo::store {

CalendarPrefsRow calendar_prefs(soci::session& sql, const std::string& user_id) {
  NullableText sealed;
  NullableText digest;
  CalendarPrefsRow row;
  sql << "SELECT feed_url_sealed, feed_digest, workday_start_min, workday_end_min,"
         " tz_offset_minutes FROM calendar_prefs WHERE user_id = :u",
      soci::into(sealed.value, sealed.ind), soci::into(digest.value, digest.ind),
      soci::into(row.workday_start_min), soci::into(row.workday_end_min),
      soci::into(row.tz_offset_minutes), soci::use(user_id);
  // With no row the answer is a fresh struct, so its initializers (540, 1080 and 0) are the
  // defaults and both feed fields are unset.
  if (!sql.got_data()) return CalendarPrefsRow{};
  row.feed_url_sealed = sealed.get();
  row.feed_digest = digest.get();
  return row;
}

// Replaces every column, so the caller must pass a complete row: an unset feed address or digest
// clears the stored one. To change one field, read the row with calendar_prefs first.
void put_calendar_prefs(soci::session& sql, const std::string& user_id, const CalendarPrefsRow& row,
                        const std::string& now) {
  NullableParam sealed(row.feed_url_sealed);
  NullableParam digest(row.feed_digest);
  int start = row.workday_start_min;
  int end = row.workday_end_min;
  int offset = row.tz_offset_minutes;
  sql << "INSERT INTO calendar_prefs (user_id, feed_url_sealed, feed_digest, workday_start_min,"
         " workday_end_min, tz_offset_minutes, updated_at)"
         " VALUES (:u, :sealed, :digest, :start, :end, :tz, :now)"
         " ON CONFLICT (user_id) DO UPDATE SET feed_url_sealed = excluded.feed_url_sealed,"
         " feed_digest = excluded.feed_digest, workday_start_min = excluded.workday_start_min,"
         " workday_end_min = excluded.workday_end_min,"
         " tz_offset_minutes = excluded.tz_offset_minutes, updated_at = excluded.updated_at",
      soci::use(user_id), soci::use(sealed.value, sealed.ind), soci::use(digest.value, digest.ind),
      soci::use(start), soci::use(end), soci::use(offset), soci::use(now);
}

std::optional<FeedCopyRow> feed_copy(soci::session& sql, const std::string& user_id) {
  FeedCopyRow row;
  NullableText etag;
  NullableText modified;
  NullableText fetched;
  NullableText error;
  // feed_digest and checked_at are bound without an indicator, so SOCI would throw on a NULL
  // there; the other columns may be NULL.
  sql << "SELECT feed_digest, etag, last_modified, fetched_at, checked_at, last_error"
         " FROM calendar_feed_copies WHERE user_id = :u",
      soci::into(row.feed_digest), soci::into(etag.value, etag.ind),
      soci::into(modified.value, modified.ind), soci::into(fetched.value, fetched.ind),
      soci::into(row.checked_at), soci::into(error.value, error.ind), soci::use(user_id);
  if (!sql.got_data()) return std::nullopt;
  row.etag = etag.get();
  row.last_modified = modified.get();
  row.fetched_at = fetched.get();
  row.last_error = error.get();
  return row;
}

// Empty in three cases: the user has no copy, the copy has another digest, or the row has no body
// yet, as after mark_feed_checked inserted it.
std::optional<std::string> feed_copy_body(soci::session& sql, const std::string& user_id,
                                          const std::string& feed_digest) {
  NullableText body;
  sql << "SELECT body FROM calendar_feed_copies WHERE user_id = :u AND feed_digest = :d",
      soci::into(body.value, body.ind), soci::use(user_id), soci::use(feed_digest);
  if (!sql.got_data()) return std::nullopt;
  return body.get();
}

// Overwrites the whole copy, body included. A row obtained from feed_copy has no body, so writing
// it back unchanged would erase the stored one; use mark_feed_checked to record just a check.
void put_feed_copy(soci::session& sql, const std::string& user_id, const FeedCopyRow& row) {
  NullableParam body(row.body);
  NullableParam etag(row.etag);
  NullableParam modified(row.last_modified);
  NullableParam fetched(row.fetched_at);
  NullableParam error(row.last_error);
  sql << "INSERT INTO calendar_feed_copies (user_id, feed_digest, body, etag, last_modified,"
         " fetched_at, checked_at, last_error)"
         " VALUES (:u, :digest, :body, :etag, :modified, :fetched, :checked, :error)"
         " ON CONFLICT (user_id) DO UPDATE SET feed_digest = excluded.feed_digest,"
         " body = excluded.body, etag = excluded.etag, last_modified = excluded.last_modified,"
         " fetched_at = excluded.fetched_at, checked_at = excluded.checked_at,"
         " last_error = excluded.last_error",
      soci::use(user_id), soci::use(row.feed_digest), soci::use(body.value, body.ind),
      soci::use(etag.value, etag.ind), soci::use(modified.value, modified.ind),
      soci::use(fetched.value, fetched.ind), soci::use(row.checked_at),
      soci::use(error.value, error.ind);
}

void mark_feed_checked(soci::session& sql, const std::string& user_id,
                       const std::string& feed_digest, const std::string& checked_at,
                       const std::optional<std::string>& fetched_at,
                       const std::optional<std::string>& last_error) {
  NullableParam fetched(fetched_at);
  NullableParam error(last_error);
  // With no row yet, this inserts one without body or validators. With a row, the final WHERE
  // guards against a feed address changed meanwhile: if the stored digest is A and the check was
  // for B, nothing is updated. A missing fetched_at keeps the earlier time through COALESCE,
  // whereas a missing last_error is written as NULL and so clears the previous error. Body, etag
  // and last_modified stay as they were.
  sql << "INSERT INTO calendar_feed_copies (user_id, feed_digest, fetched_at, checked_at,"
         " last_error) VALUES (:u, :digest, :fetched, :checked, :error)"
         " ON CONFLICT (user_id) DO UPDATE SET checked_at = excluded.checked_at,"
         " last_error = excluded.last_error,"
         " fetched_at = COALESCE(excluded.fetched_at, calendar_feed_copies.fetched_at)"
         " WHERE calendar_feed_copies.feed_digest = excluded.feed_digest",
      soci::use(user_id), soci::use(feed_digest), soci::use(fetched.value, fetched.ind),
      soci::use(checked_at), soci::use(error.value, error.ind);
}

// Having no copy to delete is not an error.
void delete_feed_copy(soci::session& sql, const std::string& user_id) {
  sql << "DELETE FROM calendar_feed_copies WHERE user_id = :u", soci::use(user_id);
}

}  // namespace tuvo::store
