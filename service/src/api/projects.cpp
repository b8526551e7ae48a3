// The overview of a list promoted to a project: progress over the list and its nested lists, the
// open tasks overdue in the user's zone, and the momentum of the last two weeks.
#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "domain/project_overview.hpp"
#include "domain/smart_filter.hpp"
#include "events/events.hpp"
#include "store/database.hpp"
#include "store/query.hpp"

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
  const auto week = std::chrono::days{7};

  domain::ProjectCounts counts;
  ctx.deps().db.read([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto list = owned_list(sql, user, ctx.param("id"));
    counts.projectStatus = list.project_status;
    const auto ids = nested_list_ids(store::lists_of_owner(sql, user), list.id);
    store::Query q;
    const auto last7 = q.text(domain::formatInstant(now - week));
    const auto prev7 = q.text(domain::formatInstant(now - 2 * week));
    q << "SELECT COUNT(*),"
         " COALESCE(SUM(CASE WHEN completed_at IS NOT NULL THEN 1 ELSE 0 END), 0),"
         " COALESCE(SUM(CASE WHEN completed_at IS NULL AND due_at < "
      << q.text(domain::formatInstant(today))
      << " THEN 1 ELSE 0 END), 0),"
         " COALESCE(SUM(CASE WHEN completed_at >= "
      << last7 << " THEN 1 ELSE 0 END), 0),"
      << " COALESCE(SUM(CASE WHEN completed_at >= " << prev7 << " AND completed_at < " << last7
      << " THEN 1 ELSE 0 END), 0) FROM tasks WHERE owner_id = " << q.text(user)
      << " AND list_id IN (";
    for (std::size_t i = 0; i < ids.size(); ++i) q << (i ? ", " : "") << q.text(ids[i]);
    q << ")";
    soci::statement st(sql);
    st.exchange(soci::into(counts.totalTasks));
    st.exchange(soci::into(counts.completedTasks));
    st.exchange(soci::into(counts.overdueTasks));
    st.exchange(soci::into(counts.completedLast7));
    st.exchange(soci::into(counts.completedPrev7));
    store::run(st, q);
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

void register_routes(Router& router, Deps&) {
  router.get("/projects/:id/overview", get_overview)
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
}

}  // namespace

TUVO_API_AREA(projects, register_routes);

}  // namespace tuvo::api
