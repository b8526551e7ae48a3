// The overview of a list promoted to a project: progress over the list and its nested lists, the
// open tasks overdue in the user's zone, and the momentum of the last two weeks.
#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "domain/project_overview.hpp"
#include "domain/smart_filter.hpp"
#include "store/database.hpp"
#include "store/task_stats.hpp"

namespace tuvo::api {

namespace {

http::Response get_overview(Context& ctx) {
  const auto tz_offset = query_tz_offset(ctx);
  const auto now = domain::nowInstant();
  domain::Zone zone = domain::Zone::utc();
  if (tz_offset) {
    zone = zone_for_read(ctx, tz_offset);
  } else {
    zone = ctx.deps().db.write([&](soci::session& sql) { return zone_for_schedule(ctx, sql); });
  }
  const auto today = domain::dayWindow(zone, now).todayStart;

  const auto counts = ctx.deps().db.read([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto list = owned_list(sql, user, ctx.param("id"));
    const auto ids = nested_list_ids(store::lists_of_owner(sql, user), list.id);
    auto counts = store::project_counts(sql, user, ids, today, now);
    counts.projectStatus = list.project_status;
    return counts;
  });
  return http::Response::json(
      {{"totalTasks", counts.totalTasks},
       {"completedTasks", counts.completedTasks},
       {"percentComplete", domain::percentComplete(counts.completedTasks, counts.totalTasks)},
       {"overdueTasks", counts.overdueTasks},
       {"momentum",
        {{"trend", domain::momentumTrend(counts)},
         {"completedLast7", counts.completedLast7},
         {"completedPrev7", counts.completedPrev7}}}});
}

void register_routes(Router& router, Deps&) { router.get("/projects/:id/overview", get_overview); }

}  // namespace

TUVO_API_AREA(projects, register_routes);

}  // namespace tuvo::api
