#pragma once
// The writes of time tracking, one file each: the focus timer's start, pause, resume and stop,
// closing a session that ran past the longest allowed length, logging minutes by hand and
// deleting an entry. Each owns its transaction and publishes "time" when it changed anything.
//
// The timer's actions are idempotent: starting the task that already runs, pausing a paused
// session, resuming a running one change nothing; a stop when nothing runs answers the entry a
// stop made moments ago (kRepeatStopWindow), so two devices stopping at once both show the one
// entry the session became. Starting another task ends the running session into its entry first.
#include <chrono>
#include <optional>
#include <string>

#include "commands/actor.hpp"
#include "store/time_tracking.hpp"

namespace tuvo::commands {

inline constexpr std::chrono::seconds kRepeatStopWindow{60};
// The most minutes one logged entry may hold.
inline constexpr double kMaxLoggedMinutes = 24 * 60;

struct TimerAnswer {
  std::optional<store::FocusTimerRow> timer;  // nothing when no session runs
  bool changed = false;
};

// 404 for a task that is not the user's.
TimerAnswer start_timer(const Actor& actor, const std::string& task_id);
TimerAnswer pause_timer(const Actor& actor);
TimerAnswer resume_timer(const Actor& actor);
// The entry the session became; nothing when no session ran (and none stopped just now) or it
// tracked under a second.
std::optional<store::TimeEntryRow> stop_timer(const Actor& actor);
// The user's session, closed first when it ran past the longest allowed length. Writes only then.
TimerAnswer settle_timer(const Actor& actor);

// A manual entry of `minutes` (above 0, at most kMaxLoggedMinutes) starting at `started_at`
// (not in the future), or ending now when none is given. 400 for other values, 404 for a task
// that is not the user's.
store::TimeEntryRow log_time(const Actor& actor, const std::string& task_id, double minutes,
                             const std::optional<std::string>& started_at);
// 404 for an entry that is not the user's; 409 for the session still running.
void delete_time_entry(const Actor& actor, const std::string& entry_id);

}  // namespace tuvo::commands
