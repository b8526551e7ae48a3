/*
 * Starts a timer on a task, or carries on with the one the task already has. The task lookup, the
 * settling and the switch share one write, and "time" is published if any of it changed something.
 */
#include "commands/time_tracking.hpp"
#include "commands/timer_session.hpp"
#include "http/api_error.hpp"
#include "store/tasks.hpp"

namespace tuvo::commands {

TimerAnswer start_timer(const Actor& actor, const std::string& task_id) {
  auto answer = retry_write(actor.db, [&](soci::session& sql, domain::Instant now) {
    const auto task = store::find_task(sql, actor.user_id, task_id);
    if (!task) throw http::ApiError::not_found("Task not found.");
    auto settled = settle_timer_in(sql, actor.user_id, now);
    TimerAnswer out{std::nullopt, settled.closed};
    if (auto& current = settled.timer) {
      // The same task keeps its session: a running one is answered as it is, any other is resumed.
      if (current->row.task_id == task_id) {
        if (current->session.state == domain::TimerState::Running) {
          out.timer = timer_answer(*current);
        } else {
          out.timer = timer_answer(
              save_timer(sql, *current, domain::resumeSession(current->session, now), now));
          out.changed = true;
        }
        return out;
      }
      // A timer on another task is closed before the new one goes in.
      close_timer(sql, *current, now);
    }
    out.timer = timer_answer(insert_timer(sql, actor.user_id, task_id, task->task.title, now));
    out.changed = true;
    return out;
  });
  if (answer.changed) actor.publish(events::scope::time);
  return answer;
}

}  // namespace tuvo::commands
