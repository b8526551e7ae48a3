#pragma once
// The calendar tables: `calendar_prefs` (each user's feed address, sealed, and working day) and
// `calendar_feed_copies` (the last copy read from that feed, with its validators).
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "store/tasks.hpp"

namespace tuvo::store {

struct CalendarPrefsRow {
  std::optional<std::string> feed_url_sealed;
  std::optional<std::string> feed_digest;
  int workday_start_min = 540;
  int workday_end_min = 1080;
  int tz_offset_minutes = 0;
};

// The user's row, or the defaults when they have saved none.
CalendarPrefsRow calendar_prefs(soci::session& sql, const std::string& user_id);
void put_calendar_prefs(soci::session& sql, const std::string& user_id, const CalendarPrefsRow& row,
                        const std::string& now);

struct FeedCopyRow {
  std::string feed_digest;
  std::optional<std::string> body;
  std::optional<std::string> etag;
  std::optional<std::string> last_modified;
  std::optional<std::string> fetched_at;
  std::string checked_at;
  std::optional<std::string> last_error;
};

// The copy's state without its body (`body` is left empty).
std::optional<FeedCopyRow> feed_copy(soci::session& sql, const std::string& user_id);
// The copy's body, when the stored copy came from the address with this digest.
std::optional<std::string> feed_copy_body(soci::session& sql, const std::string& user_id,
                                          const std::string& feed_digest);
void put_feed_copy(soci::session& sql, const std::string& user_id, const FeedCopyRow& row);
// A check that changed nothing (304, or a failure that keeps the copy): the time and the error.
void mark_feed_checked(soci::session& sql, const std::string& user_id,
                       const std::string& feed_digest, const std::string& checked_at,
                       const std::optional<std::string>& fetched_at,
                       const std::optional<std::string>& last_error);
void delete_feed_copy(soci::session& sql, const std::string& user_id);

}  // namespace tuvo::store
