// Goals and their key results. Every answer carries whole Goal records with progress computed
// from the live data (records/goal_views.hpp); reading them records each key result's progress of
// the day, which GET /goals/history hands to devices that have no trend of their own.
#include "api_core/context.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/goal_commands.hpp"
#include "commands/record_goal_progress.hpp"
#include "commands/time_zone.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/goal_views.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

commands::Caller caller_of(const Context& ctx) {
  return {ctx.user_id(), ctx.client_id(), ctx.deps().events};
}

// Today, days left and target days follow the caller's zone.
records::GoalClock clock_of(Context& ctx) {
  return {commands::remember_zone_for_read(ctx.actor(), query_tz_offset(ctx)),
          domain::nowInstant()};
}

// The common ending of the handlers that answer with one goal. It reads the goal in a new read
// after the command has finished, so the progress in the answer already includes the change. The
// clock comes from the caller, so that fields, progress and recorded day all rest on the same
// instant and zone.
http::Response goal_answer(Context& ctx, const records::GoalClock& clock, const std::string& id,
                           int status = 200) {
  auto& db = ctx.deps().db;
  const auto goal = db.read(
      [&](soci::session& sql) { return records::read_goal_view(sql, ctx.user_id(), clock, id); });
  // Also reached after a command, if the goal has disappeared before this read.
  if (!goal) throw http::ApiError::not_found("Goal not found.");
  // Runs outside the read above and is given the database itself, so it doesn't depend on the
  // read's session.
  commands::record_goal_progress(db, ctx.user_id(), {*goal}, clock);
  return http::Response::json(status, records::goal_json(*goal));
}

http::Response list_goals(Context& ctx) {
  std::optional<bool> archived;
  // Three outcomes: "?archived=true" gives true, "?archived=false" gives false, and a missing or
  // empty value leaves the optional unset. The default passed to query_bool is therefore never
  // what decides.
  if (ctx.query("archived").value_or("").size() > 0) archived = query_bool(ctx, "archived", false);
  const auto clock = clock_of(ctx);
  auto& db = ctx.deps().db;
  const auto goals = db.read([&](soci::session& sql) {
    return records::read_goal_views(sql, ctx.user_id(), clock, archived);
  });
  // Uses the goals just read, so a filtered list records progress only for the goals it returns.
  commands::record_goal_progress(db, ctx.user_id(), goals, clock);
  return http::Response::json(records::goals_json(goals));
}

// Only reads: unlike the other GET routes here it records no progress itself, so a day appears
// once some other answer has recorded it.
http::Response goal_history(Context& ctx) {
  const auto clock = clock_of(ctx);
  const auto days = ctx.deps().db.read([&](soci::session& sql) {
    return store::progress_days(sql, ctx.user_id(), commands::first_history_day(clock));
  });
  // Starts as an object so that a user without history gets {} and not null. The nested index
  // creates the inner object at a key result's first day, giving the shape {"<key result id>":
  // {"<day>": progress}}.
  auto out = nlohmann::json::object();
  for (const auto& d : days) out[d.key_result_id][d.day] = d.progress;
  return http::Response::json(out);
}

http::Response get_goal(Context& ctx) { return goal_answer(ctx, clock_of(ctx), ctx.param("id")); }

http::Response create_goal(Context& ctx) {
  // Taken once, before the body is read: the fields are interpreted in the same zone that the
  // answer is computed in.
  const auto clock = clock_of(ctx);
  const auto fields = read_goal_fields(ctx.body(), clock.zone);
  const auto id = commands::create_goal(ctx.deps().db, caller_of(ctx), fields);
  return goal_answer(ctx, clock, id, 201);
}

http::Response update_goal(Context& ctx) {
  const auto clock = clock_of(ctx);
  const auto fields = read_goal_fields(ctx.body(), clock.zone);
  commands::update_goal(ctx.deps().db, caller_of(ctx), ctx.param("id"), fields);
  return goal_answer(ctx, clock, ctx.param("id"));
}

// There is no goal left to show, so this answers a plain ok instead of going through goal_answer.
http::Response delete_goal(Context& ctx) {
  commands::delete_goal(ctx.deps().db, caller_of(ctx), ctx.param("id"));
  return http::Response::ok();
}

// The id in the path is the goal's here, whereas in the update and delete of a key result it is
// the key result's own. All three commands return the id of the goal, which goal_answer needs.
http::Response add_key_result(Context& ctx) {
  const auto clock = clock_of(ctx);
  const auto fields = read_key_result_fields(ctx.body());
  const auto goal =
      commands::add_key_result(ctx.deps().db, caller_of(ctx), ctx.param("id"), fields);
  return goal_answer(ctx, clock, goal, 201);
}

http::Response update_key_result(Context& ctx) {
  const auto clock = clock_of(ctx);
  const auto fields = read_key_result_fields(ctx.body());
  const auto goal =
      commands::update_key_result(ctx.deps().db, caller_of(ctx), ctx.param("id"), fields);
  return goal_answer(ctx, clock, goal);
}

// Answers with the goal that remains, its progress computed without the deleted key result.
http::Response delete_key_result(Context& ctx) {
  const auto clock = clock_of(ctx);
  const auto goal = commands::delete_key_result(ctx.deps().db, caller_of(ctx), ctx.param("id"));
  return goal_answer(ctx, clock, goal);
}

void register_routes(Router& router, Deps&) {
  router.get("/goals", list_goals).returns_list("Goal");
  // Listed ahead of "/goals/:id", whose pattern would fit "history" as an id too.
  router.get("/goals/history", goal_history).returns("KeyResultHistory");
  router.post("/goals", create_goal).returns("Goal");
  router.get("/goals/:id", get_goal).returns("Goal");
  router.patch("/goals/:id", update_goal).returns("Goal");
  router.del("/goals/:id", delete_goal);
  router.post("/goals/:id/key-results", add_key_result).returns("Goal");
  router.patch("/key-results/:id", update_key_result).returns("Goal");
  router.del("/key-results/:id", delete_key_result).returns("Goal");
}

}  // namespace

TUVO_API_AREA(goals, register_routes);

}  // namespace tuvo::api
