/*
 * Writes a day plan's proposed start times to the tasks and marks those placements committed in
 * the caller's plan. Placements that are skipped stay uncommitted, and placedCount drops by the
 * number written.
 */
#include <nlohmann/json.hpp>

#include "commands/planning.hpp"
#include "commands/task_list_rules.hpp"
#include "events/events.hpp"
#include "store/database.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

int commit_day_plan(api::Context& ctx, domain::DayPlan& plan, const domain::Zone& zone,
                    domain::Instant now) {
  const WriteClock clock;
  const std::string& user = ctx.user_id();
  const int written = ctx.deps().db.write([&](soci::session& sql) {
    int count = 0;
    for (auto& placement : plan.placements) {
      if (placement.committed) continue;
      const auto read = store::find_task(sql, user, placement.taskId);
      // The task may have been deleted or completed since the plan was made.
      if (!read || read->task.completed_at) continue;
      if (read->task.start_at) {
        const auto start = domain::parseInstant(*read->task.start_at);
        // A start that still counts as scheduled from now is kept. One that does not, or that
        // cannot be parsed, is overwritten with the planned time.
        if (start && domain::isScheduledFrom(zone, now, *start)) continue;
      }
      patch_task(sql, user, read->task, {{"startAt", domain::formatInstant(placement.start)}},
                 clock);
      placement.committed = true;
      ++count;
    }
    return count;
  });
  plan.placedCount -= written;
  if (written > 0) {
    ctx.publish(events::scope::tasks);
    ctx.publish(events::scope::calendar);
  }
  return written;
}

}  // namespace tuvo::commands
