// The focus timer: one session per user, kept by the service so every device shows the same.
//
//   GET  /timer          the session (ActiveTimer) or null
//   POST /timer/start    {taskId} → the session on that task (another task's session ends first)
//   POST /timer/pause    → the session, paused, or null
//   POST /timer/resume   → the session, running, or null
//   POST /timer/stop     → the TimeEntry the session became, or null
//
// See commands/time_tracking.hpp for the idempotence and the longest session.
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "commands/time_tracking.hpp"
#include "events/events.hpp"
#include "records/task_records.hpp"
#include "records/time_records.hpp"

namespace tuvo::api {

namespace {

http::Response timer_response(const commands::TimerAnswer& answer) {
  JsonWriter out;
  write_active_timer(out, answer.timer);
  return json_text(out.take());
}

http::Response get_timer(Context& ctx) {
  return timer_response(commands::settle_timer(ctx.actor()));
}

http::Response start(Context& ctx) {
  const auto task_id = require_string(ctx.body(), "taskId");
  return timer_response(commands::start_timer(ctx.actor(), task_id));
}

http::Response pause(Context& ctx) { return timer_response(commands::pause_timer(ctx.actor())); }

http::Response resume(Context& ctx) { return timer_response(commands::resume_timer(ctx.actor())); }

http::Response stop(Context& ctx) {
  JsonWriter out;
  write_time_entry(out, commands::stop_timer(ctx.actor()));
  return json_text(out.take());
}

// The session shows a task's title, goes with its task, and is closed by the clock at the longest
// allowed length.
const std::vector<std::string_view> kTimerFamilies{events::scope::time, events::scope::tasks};

void register_routes(Router& router, Deps&) {
  router.get("/timer", get_timer)
      .returns("ActiveTimer")
      .validated_by(kTimerFamilies, Time::Dependent);
  router.post("/timer/start", start).returns("ActiveTimer");
  router.post("/timer/pause", pause).returns("ActiveTimer");
  router.post("/timer/resume", resume).returns("ActiveTimer");
  router.post("/timer/stop", stop).returns("TimeEntry");
}

}  // namespace

TUVO_API_AREA(timer, register_routes);

}  // namespace tuvo::api
