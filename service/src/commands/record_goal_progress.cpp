/*
 * Keeps the daily progress samples in step with the computed goals, writing only what differs. For
 * one owner it first reads the stored samples, compares them in memory and opens a write only if
 * something changed or old samples remain. The run over all accounts goes owner by owner and hands
 * each one's goals to that same function.
 */
#include "commands/record_goal_progress.hpp"

#include <map>

#include "store/goals.hpp"
#include "store/task_settings.hpp"

namespace tuvo::commands {

// With `now` at noon on 31 March in UTC, this gives 1 March, which is itself still kept.
std::string first_history_day(const records::GoalClock& clock) {
  return records::local_day(clock.zone, clock.now - std::chrono::days{kProgressHistoryDays});
}

int record_goal_progress(store::Database& db, const std::string& owner_id,
                         const std::vector<records::GoalView>& goals,
                         const records::GoalClock& clock) {
  const auto today = records::local_day(clock.zone, clock.now);
  const auto first = first_history_day(clock);
  std::map<std::string, int> stored;
  bool stale = false;
  db.read([&](soci::session& sql) {
    for (const auto& s : store::progress_days(sql, owner_id, "")) {
      // The days are compared as text, which matches date order only while both are written year
      // first at a fixed width.
      if (s.day < first) stale = true;
      if (s.day == today) stored[s.key_result_id] = s.progress;
    }
  });
  std::vector<store::ProgressDay> changed;
  for (const auto& goal : goals) {
    for (const auto& kr : goal.key_results) {
      const auto it = stored.find(kr.row.id);
      if (it == stored.end() || it->second != kr.progress) {
        changed.push_back({kr.row.id, today, kr.progress});
      }
    }
  }
  if (changed.empty() && !stale) return 0;
  // Old samples alone are enough to open this write, but pruning is not counted, so such a run
  // answers 0.
  db.write([&](soci::session& sql) {
    for (const auto& sample : changed) store::save_progress_day(sql, sample);
    if (stale) store::prune_progress_days(sql, owner_id, first);
  });
  return static_cast<int>(changed.size());
}

int record_all_goal_progress(store::Database& db, domain::Instant now) {
  const auto owners =
      db.read([](soci::session& sql) { return store::owners_with_key_results(sql); });
  int written = 0;
  for (const auto& owner : owners) {
    // UTC is only a starting value. The read below puts in the owner's zone before the goals are
    // computed, and the same clock then decides which day the samples belong to.
    records::GoalClock clock{domain::Zone::utc(), now};
    const auto goals = db.read([&](soci::session& sql) {
      const auto settings = store::task_settings(sql, owner);
      clock.zone = domain::zoneForSchedule(settings.time_zone, settings.tz_offset);
      return records::read_goal_views(sql, owner, clock);
    });
    written += record_goal_progress(db, owner, goals, clock);
  }
  return written;
}

}  // namespace tuvo::commands
