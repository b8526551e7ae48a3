#pragma once
// What the timer commands share: reading the user's session with the timer's rules, writing its
// next state, closing it into a time entry, and running a change again when it lost a race.
//
// Every write is conditional on the version the command read (store/time_tracking.hpp). When
// another device changed the session in between, the write throws LostRace: the transaction
// rolls back and the whole change runs again from a fresh read, so each change applies to the
// state it was decided on. Two stops close one session into one entry; two starts leave one
// session.
#include <functional>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "domain/focus_timer.hpp"
#include "store/database.hpp"
#include "store/time_tracking.hpp"

namespace tuvo::commands {

// Thrown inside an attempt when another writer changed the session first.
struct LostRace {};

struct LoadedTimer {
  store::FocusTimerRow row;
  domain::TimerSession session;
};

std::optional<LoadedTimer> load_timer(soci::session& sql, const std::string& user_id);

// The row as an ActiveTimer answer shows it (the banked seconds filled in).
store::FocusTimerRow timer_answer(const LoadedTimer& timer);

// Starts a session on the task; LostRace when the user has one by now.
LoadedTimer insert_timer(soci::session& sql, const std::string& user_id, const std::string& task_id,
                         const std::string& task_title, domain::Instant now);

// Writes `next` as the session's state and answers the session as written.
LoadedTimer save_timer(soci::session& sql, const LoadedTimer& timer,
                       const domain::TimerSession& next, domain::Instant now);

// Ends the session at `now` (or where it reached the longest allowed length) and records it as a
// timer entry whose id is the session's; nothing is recorded when it tracked under a second.
std::optional<store::TimeEntryRow> close_timer(soci::session& sql, const LoadedTimer& timer,
                                               domain::Instant now);

// The user's session, closed first when it ran past the longest allowed length (`closed`).
struct Settled {
  std::optional<LoadedTimer> timer;
  bool closed = false;
};
Settled settle_timer_in(soci::session& sql, const std::string& user_id, domain::Instant now);

[[noreturn]] void throw_timer_busy();

inline constexpr int kTimerAttempts = 5;

// Runs `attempt` in a write transaction until it is not lost; after kTimerAttempts lost attempts
// in a row, answers 409.
template <class Attempt>
auto retry_write(store::Database& db, Attempt&& attempt) {
  for (int i = 0;; ++i) {
    try {
      return db.write([&](soci::session& sql) { return attempt(sql, domain::nowInstant()); });
    } catch (const LostRace&) {
      if (i + 1 >= kTimerAttempts) throw_timer_busy();
    }
  }
}

}  // namespace tuvo::commands
