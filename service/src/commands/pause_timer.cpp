/*
 * Pauses the user's timer, after settling it within the same write so that the pause starts from
 * its current state. With no timer, or one already paused, it answers without saving a pause.
 * Windows are told after the write, and only when the answer is marked changed.
 */
#include "commands/time_tracking.hpp"
#include "commands/timer_session.hpp"
#include "http/api_error.hpp"

namespace tuvo::commands {

TimerAnswer pause_timer(const Actor& actor) {
  auto answer = retry_write(actor.db, [&](soci::session& sql, domain::Instant now) {
    auto settled = settle_timer_in(sql, actor.user_id, now);
    TimerAnswer out{std::nullopt, settled.closed};
    auto& current = settled.timer;
    if (!current) return out;
    if (current->session.state == domain::TimerState::Paused) {
      out.timer = timer_answer(*current);
      return out;
    }
    // Tested after the paused case, so pausing a paused session at the limit still answers
    // normally.
    if (current->session.closed.size() >= domain::kMaxSessionSegments) {
      throw http::ApiError::conflict(
          "TOO_MANY_PAUSES",
          "This session has been paused too often. Stop it and start a new one.");
    }
    out.timer =
        timer_answer(save_timer(sql, *current, domain::pauseSession(current->session, now), now));
    out.changed = true;
    return out;
  });
  if (answer.changed) actor.publish(events::scope::time);
  return answer;
}

}  // namespace tuvo::commands
