#include "commands/time_tracking.hpp"
#include "commands/timer_session.hpp"

namespace tuvo::commands {

std::optional<store::TimeEntryRow> stop_timer(const Actor& actor) {
  struct Stopped {
    std::optional<store::TimeEntryRow> entry;
    bool changed = false;
  };
  const auto stopped = retry_write(actor.db, [&](soci::session& sql, domain::Instant now) {
    const auto current = load_timer(sql, actor.user_id);
    if (!current) {
      // Nothing runs: a stop that crossed another device's stop answers the entry it made.
      const auto since = domain::formatInstant(now - kRepeatStopWindow);
      return Stopped{store::latest_timer_entry_since(sql, actor.user_id, since), false};
    }
    return Stopped{close_timer(sql, *current, now), true};
  });
  if (stopped.changed) actor.publish(events::scope::time);
  return stopped.entry;
}

}  // namespace tuvo::commands
