// The daily rituals: "Plan my day" (the candidates, the hand-off of the last shutdown and a
// time-blocked plan, written when committed) and the evening shutdown (the day's review, and the
// journal and hand-off kept in a note).
//
//   POST /calendar/plan-day       {commit?, horizonDays?, tzOffsetMinutes?, ...} → PlanMyDay
//   GET  /calendar/shutdown       ?date=YYYY-MM-DD (today when absent) → ShutdownReview
//   POST /calendar/shutdown/note  {journal?, handoff?, date?} → Note
#include "api/planning_input.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "commands/planning.hpp"
#include "records/descriptions.hpp"
#include "records/planning_records.hpp"
#include "records/record_json.hpp"
#include "records/task_records.hpp"

namespace tuvo::api {

namespace {

domain::LocalDays today_in(const domain::Zone& zone) {
  return std::chrono::floor<std::chrono::days>(zone.toLocal(domain::nowInstant()));
}

http::Response plan_day(Context& ctx) {
  const auto request = plan_day_request(ctx.body_or_empty());
  const auto zone = planning_zone(ctx, request.minutes_east);
  const auto now = domain::nowInstant();
  auto view = planning::read_day_plan(ctx.deps(), ctx.user_id(), request.options, zone, now);
  if (request.commit) view.committed_count = commands::commit_day_plan(ctx, view.plan, zone, now);
  JsonWriter out(4096);
  write_plan_my_day(out, view);
  return json_text(out.take());
}

http::Response shutdown_review(Context& ctx) {
  const auto zone = planning_zone(ctx, std::nullopt);
  const auto day = query_local_day(ctx).value_or(today_in(zone));
  JsonWriter out(4096);
  write_shutdown_review(out,
                        planning::read_shutdown_review(ctx.deps().db, ctx.user_id(), zone, day));
  return json_text(out.take());
}

http::Response shutdown_note(Context& ctx) {
  const auto request = shutdown_note_request(ctx.body_or_empty());
  const auto zone = planning_zone(ctx, std::nullopt);
  const auto day = request.day.value_or(today_in(zone));
  const auto review = planning::read_shutdown_review(ctx.deps().db, ctx.user_id(), zone, day);
  commands::ShutdownNote note{day, request.journal, request.handoff, {}, {}};
  for (const auto& t : review.completed) note.completed.push_back(t.task.title);
  for (const auto& t : review.slipped) note.slipped.push_back(t.task.title);
  const auto row = commands::save_shutdown_note(ctx, note);
  return http::Response::json(records::to_json(records::note_description(), row));
}

void register_routes(Router& router, Deps&) {
  router.post("/calendar/plan-day", plan_day).returns("PlanMyDay");
  router.get("/calendar/shutdown", shutdown_review).returns("ShutdownReview");
  router.post("/calendar/shutdown/note", shutdown_note).returns("Note");
}

}  // namespace

TUVO_API_AREA(rituals, register_routes);

}  // namespace tuvo::api
