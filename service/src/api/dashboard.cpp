// GET /dashboard?hidden=<workspace ids joined by ",">&tzOffset=<UTC minus local, minutes>: the
// day at a glance (reads/dashboard.hpp), decided in the user's zone.
#include "domain/dashboard.hpp"
#include "api_core/context.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/time_zone.hpp"
#include "events/events.hpp"
#include "reads/dashboard.hpp"
#include "records/answers.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

http::Response get_dashboard(Context& ctx) {
  const auto tz_offset = query_tz_offset(ctx);
  const auto hidden = domain::parseHiddenWorkspaces(ctx.query("hidden").value_or(""));
  const auto zone = commands::remember_zone_for_read(ctx.actor(), tz_offset);
  return dashboard_response(ctx.deps().db.read(
      [&](soci::session& sql) { return reads::dashboard(sql, ctx.user_id(), zone, hidden); }));
}

void register_routes(Router& router, Deps&) {
  router.get("/dashboard", get_dashboard)
      .returns("Dashboard")
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
}

}  // namespace

TUVO_API_AREA(dashboard, register_routes);

}  // namespace tuvo::api
