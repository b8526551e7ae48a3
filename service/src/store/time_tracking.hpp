#pragma once
// The focus timer (`focus_timers`, one row per user) and tracked time (`time_entries`).
//
// Timer writes are conditional on the row's `version`, so two devices acting at once cannot both
// apply a change made against the same state: the loser sees false and reads again.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct FocusTimerRow {
  std::string user_id;
  std::string session_id;
  std::string task_id;
  std::string task_title;  // at start
  std::string state;       // "running" or "paused"
  std::string segment_started_at;
  std::string spans = "[]";  // JSON [["start","end"], ...]
  long long version = 1;
  std::string updated_at;
  long long accumulated_seconds = 0;  // not stored: the finished segments, for the record
};

struct TimeEntryRow {
  std::string id;
  std::string owner_id;
  std::string task_id;
  std::string task_title;  // the task's current title (joined)
  std::string started_at;
  std::optional<std::string> ended_at;  // always stored; nothing for a session still running
  long long seconds = 0;
  std::string source;  // "timer" or "manual"
  bool capped = false;
  std::string spans;
  std::string recorded_at;
};

inline constexpr const char* kTimerSource = "timer";
inline constexpr const char* kManualSource = "manual";

std::optional<FocusTimerRow> find_focus_timer(soci::session& sql, const std::string& user_id);
// Inserts the user's session unless they have one; whether it was inserted.
bool insert_focus_timer(soci::session& sql, const FocusTimerRow& row);
// Writes the row's state, segment start and spans, and the next version, when the stored row is
// still `row.version` of `row.session_id`; whether it did.
bool update_focus_timer(soci::session& sql, const FocusTimerRow& row, const std::string& now);
// Deletes the user's session when it is still `version` of `session_id`; whether it did.
bool delete_focus_timer(soci::session& sql, const std::string& user_id,
                        const std::string& session_id, long long version);

void insert_time_entry(soci::session& sql, const TimeEntryRow& row);
std::optional<TimeEntryRow> find_time_entry(soci::session& sql, const std::string& owner_id,
                                            const std::string& id);
bool delete_time_entry(soci::session& sql, const std::string& owner_id, const std::string& id);
// The newest timer entry recorded at or after `since`.
std::optional<TimeEntryRow> latest_timer_entry_since(soci::session& sql,
                                                     const std::string& owner_id,
                                                     const std::string& since);

// A task's entries, newest start first, at most `limit`, and the seconds of all of them.
std::vector<TimeEntryRow> task_time_entries(soci::session& sql, const std::string& owner_id,
                                            const std::string& task_id, std::size_t limit);
long long task_tracked_seconds(soci::session& sql, const std::string& owner_id,
                               const std::string& task_id);

// The owner's newest entries by start, at most `limit`.
std::vector<TimeEntryRow> recent_time_entries(soci::session& sql, const std::string& owner_id,
                                              std::size_t limit);

// Tracked time per task, with what the task plans.
struct TrackedTask {
  std::string task_id;
  std::string title;
  std::optional<long long> effort;
  bool completed = false;
  long long seconds = 0;
  long long entries = 0;
};
std::vector<TrackedTask> tracked_tasks(soci::session& sql, const std::string& owner_id);

// The spans (JSON text) of the entries overlapping [from, to).
std::vector<std::string> time_spans_between(soci::session& sql, const std::string& owner_id,
                                            const std::string& from, const std::string& to);

}  // namespace tuvo::store
