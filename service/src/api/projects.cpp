// GET /projects/:id/overview: progress, overdue tasks and momentum of a list promoted to a
// project (reads/project_overview.hpp), in the user's zone.
#include "api_core/context.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/time_zone.hpp"
#include "events/events.hpp"
#include "reads/project_overview.hpp"
#include "records/answers.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

http::Response get_overview(Context& ctx) {
  const auto tz_offset = query_tz_offset(ctx);
  const auto zone = tz_offset ? commands::remember_zone_for_read(ctx.actor(), tz_offset)
                              : commands::remember_zone_for_schedule(ctx.actor());
  return project_overview_response(ctx.deps().db.read([&](soci::session& sql) {
    return reads::project_overview(sql, ctx.user_id(), ctx.param("id"), zone);
  }));
}

void register_routes(Router& router, Deps&) {
  router.get("/projects/:id/overview", get_overview)
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
}

}  // namespace

TUVO_API_AREA(projects, register_routes);

}  // namespace tuvo::api
