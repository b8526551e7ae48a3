/*
 * Answers the user's current timer, closing it first if it has reached its cap. The usual case
 * needs a read and no write.
 */
#include "commands/time_tracking.hpp"
#include "commands/timer_session.hpp"

namespace tuvo::commands {

TimerAnswer settle_timer(const Actor& actor) {
  const auto read =
      actor.db.read([&](soci::session& sql) { return load_timer(sql, actor.user_id); });
  if (!read || !domain::reachedCap(read->session, domain::nowInstant())) {
    return TimerAnswer{read ? std::optional(timer_answer(*read)) : std::nullopt, false};
  }
  auto answer = retry_write(actor.db, [&](soci::session& sql, domain::Instant now) {
    // Settles from a fresh load, as the timer may have changed since the read above.
    auto settled = settle_timer_in(sql, actor.user_id, now);
    return TimerAnswer{settled.timer ? std::optional(timer_answer(*settled.timer)) : std::nullopt,
                       settled.closed};
  });
  if (answer.changed) actor.publish(events::scope::time);
  return answer;
}

}  // namespace tuvo::commands
