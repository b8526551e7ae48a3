/*
 * Translates between the stored focus timer row and the domain's timer session, and performs the
 * conditional writes that the timer commands build on. A command loads or settles the session,
 * decides on the next state, then saves or closes it within the same transaction. When the store
 * reports that a write did not apply, LostRace leaves the transaction, so nothing of the attempt
 * stays and retry_write can start over from a fresh read.
 */
#include "commands/timer_session.hpp"

#include "http/api_error.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {

namespace {

using domain::TimerState;

std::string state_name(TimerState state) {
  return state == TimerState::Running ? "running" : "paused";
}

}  // namespace

// Any state other than "paused" is taken as running. An unreadable segment start becomes the
// present moment, so the open segment counts from now instead of from an arbitrary time.
std::optional<LoadedTimer> load_timer(soci::session& sql, const std::string& user_id) {
  auto row = store::find_focus_timer(sql, user_id);
  if (!row) return std::nullopt;
  LoadedTimer out{std::move(*row), {}};
  const auto start = domain::parseInstant(out.row.segment_started_at);
  out.session.state = out.row.state == "paused" ? TimerState::Paused : TimerState::Running;
  out.session.segmentStart = start.value_or(domain::nowInstant());
  // Unreadable spans (never written by this service) count as no banked time.
  out.session.closed = domain::spansFromJson(out.row.spans).value_or(domain::Spans{});
  return out;
}

// Works on a copy: the seconds are derived from the session for the answer and the loaded timer
// stays as it was.
store::FocusTimerRow timer_answer(const LoadedTimer& timer) {
  store::FocusTimerRow out = timer.row;
  out.accumulated_seconds = domain::accumulatedSeconds(timer.session);
  return out;
}

LoadedTimer insert_timer(soci::session& sql, const std::string& user_id, const std::string& task_id,
                         const std::string& task_title, domain::Instant now) {
  LoadedTimer out;
  out.session = domain::startSession(now);
  out.row.user_id = user_id;
  out.row.session_id = new_uuid();
  out.row.task_id = task_id;
  out.row.task_title = task_title;
  out.row.state = state_name(out.session.state);
  out.row.segment_started_at = domain::formatInstant(now);
  out.row.spans = domain::spansToJson(out.session.closed);
  out.row.version = 1;
  // Reuses the formatted start, so both columns hold the very same text for a new session.
  out.row.updated_at = out.row.segment_started_at;
  if (!store::insert_focus_timer(sql, out.row)) throw LostRace{};
  return out;
}

LoadedTimer save_timer(soci::session& sql, const LoadedTimer& timer,
                       const domain::TimerSession& next, domain::Instant now) {
  LoadedTimer out{timer.row, next};
  out.row.state = state_name(next.state);
  out.row.segment_started_at = domain::formatInstant(next.segmentStart);
  out.row.spans = domain::spansToJson(next.closed);
  out.row.updated_at = domain::formatInstant(now);
  if (!store::update_focus_timer(sql, out.row, out.row.updated_at)) throw LostRace{};
  // Raised only after the write, because the write is matched against the version that was read. A
  // later save or close with the returned timer then carries the current version.
  ++out.row.version;
  return out;
}

// The delete comes first and decides the race: of two stops that read the same version, one
// removes the row and goes on to write the entry, the other throws before it inserts anything.
std::optional<store::TimeEntryRow> close_timer(soci::session& sql, const LoadedTimer& timer,
                                               domain::Instant now) {
  if (!store::delete_focus_timer(sql, timer.row.user_id, timer.row.session_id, timer.row.version)) {
    throw LostRace{};
  }
  const auto finished = domain::finishSession(timer.session, now);
  // The session row is already gone at this point, so a session of under a second ends without
  // leaving an entry.
  if (finished.seconds < 1) return std::nullopt;
  store::TimeEntryRow entry;
  entry.id = timer.row.session_id;
  entry.owner_id = timer.row.user_id;
  entry.task_id = timer.row.task_id;
  entry.started_at = domain::formatInstant(finished.startedAt);
  entry.ended_at = domain::formatInstant(finished.endedAt);
  entry.seconds = finished.seconds;
  entry.source = store::kTimerSource;
  entry.capped = finished.capped;
  entry.spans = domain::spansToJson(finished.spans);
  // The time of closing, which can be later than `ended_at`: a session that reached the cap ends
  // at the cap, even if it is closed hours afterwards.
  entry.recorded_at = domain::formatInstant(now);
  store::insert_time_entry(sql, entry);
  return store::find_time_entry(sql, entry.owner_id, entry.id);
}

// Must run in a write transaction, since it may delete the timer and insert an entry. After
// closing, `timer` is empty and `closed` is true; with no session at all, `timer` is empty and
// `closed` stays false.
Settled settle_timer_in(soci::session& sql, const std::string& user_id, domain::Instant now) {
  Settled out;
  out.timer = load_timer(sql, user_id);
  if (out.timer && domain::reachedCap(out.timer->session, now)) {
    close_timer(sql, *out.timer, now);
    out.timer.reset();
    out.closed = true;
  }
  return out;
}

void throw_timer_busy() {
  throw http::ApiError::conflict("TIMER_BUSY",
                                 "The timer is changing on another device. Please try again.");
}

}  // namespace tuvo::commands
