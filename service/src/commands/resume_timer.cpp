/*
 * Settles the user's timer first, then resumes it unless it is already running. Without a timer
 * the answer is empty.
 */
#include "commands/time_tracking.hpp"
#include "commands/timer_session.hpp"

namespace tuvo::commands {

TimerAnswer resume_timer(const Actor& actor) {
  auto answer = retry_write(actor.db, [&](soci::session& sql, domain::Instant now) {
    auto settled = settle_timer_in(sql, actor.user_id, now);
    // Settling may itself have closed a timer; carrying that over gets it published even when
    // nothing is left to resume.
    TimerAnswer out{std::nullopt, settled.closed};
    auto& current = settled.timer;
    if (!current) return out;
    if (current->session.state == domain::TimerState::Running) {
      out.timer = timer_answer(*current);
      return out;
    }
    out.timer =
        timer_answer(save_timer(sql, *current, domain::resumeSession(current->session, now), now));
    out.changed = true;
    return out;
  });
  if (answer.changed) actor.publish(events::scope::time);
  return answer;
}

}  // namespace tuvo::commands
