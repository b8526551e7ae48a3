// The dashboard: the day at a glance for the signed-in user, decided in their time zone.
//
//   GET /dashboard?hidden=<workspace ids joined by ",">&tzOffset=<UTC minus local, minutes>
//
// `today`, `overdue` and `nextActions` are the smart filters "today", "overdue" and "next" over
// the lists outside the hidden workspaces (tasks filed in no list count too), so the figures agree
// with the filter pages. Each array holds at most kMaxTasksPerSection tasks; `counts` has the full
// numbers.
#include "domain/dashboard.hpp"
#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/json_writer.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "records/task_records.hpp"
#include "store/dashboard_queries.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "store/workspaces.hpp"

#include <algorithm>

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxTasksPerSection = 500;

// The tasks of one section, and how many there are in all.
struct Section {
  std::vector<const store::TaskRead*> tasks;
  long long count = 0;

  void add(const store::TaskRead& task) {
    ++count;
    if (tasks.size() < kMaxTasksPerSection) tasks.push_back(&task);
  }
};

struct Reads {
  std::vector<domain::DashboardList> lists;
  std::optional<std::string> personal_workspace;
  TaskStatsByList stats;
  std::vector<store::TaskRead> candidates;
  std::vector<Completion> completions;
};

bool in_view(const std::optional<std::string>& list_id, const std::set<std::string>& visible) {
  return !list_id || visible.count(*list_id) > 0;
}

void write_section(JsonWriter& out, std::string_view name, const Section& section) {
  out.key(name).begin_array();
  for (const auto* task : section.tasks) write_task(out, *task);
  out.end_array();
}

http::Response get_dashboard(Context& ctx) {
  const auto tz_offset = query_tz_offset(ctx);
  const auto hidden = domain::parseHiddenWorkspaces(ctx.query("hidden").value_or(""));
  const domain::Zone zone = zone_for_read(ctx, tz_offset);
  const auto now = domain::nowInstant();
  const auto buckets = domain::dashboardBuckets(zone, now);

  const Reads reads = ctx.deps().db.read([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    Reads r;
    r.lists = dashboard_lists(store::lists_of_owner(sql, user));
    r.personal_workspace = store::personal_workspace_id(sql, user);
    r.stats = task_stats_by_list(sql, user, now);
    r.candidates = bucket_candidates(sql, user, buckets, now);
    r.completions = completions_since(sql, user, domain::trendStart(zone, now));
    return r;
  });
  const auto visible = domain::visibleListIds(reads.lists, hidden, reads.personal_workspace);

  Section today;
  Section overdue;
  Section next;
  for (const auto& row : reads.candidates) {
    if (!in_view(row.task.list_id, visible)) continue;
    const auto facts = task_facts(row.task);
    if (domain::matchesFilter(buckets.today, facts)) today.add(row);
    if (domain::matchesFilter(buckets.overdue, facts)) overdue.add(row);
    if (domain::matchesFilter(buckets.next, facts)) next.add(row);
  }
  // Flagged tasks in list order, like the Flagged view; the dated sections stay earliest first.
  std::stable_sort(next.tasks.begin(), next.tasks.end(), [](const auto* a, const auto* b) {
    if (a->task.position != b->task.position) return a->task.position < b->task.position;
    if (a->task.created_at != b->task.created_at) return a->task.created_at < b->task.created_at;
    return a->task.id < b->task.id;
  });

  std::vector<domain::Instant> completed_at;
  for (const auto& c : reads.completions) {
    if (in_view(c.list_id, visible)) completed_at.push_back(c.at);
  }
  const auto totals = domain::totalsOf(reads.stats.by_list, reads.stats.unfiled, visible);

  JsonWriter out(4096);
  out.begin_object();
  write_section(out, "today", today);
  write_section(out, "overdue", overdue);
  write_section(out, "nextActions", next);
  out.key("counts").begin_object();
  out.key("today").integer(today.count);
  out.key("overdue").integer(overdue.count);
  out.key("nextActions").integer(next.count);
  out.key("openTotal").integer(totals.open);
  out.key("completedTotal").integer(totals.completed);
  out.end_object();
  out.key("stuckProjects").begin_array();
  for (const auto& p : domain::stuckProjects(reads.lists, reads.stats.by_list, visible, now)) {
    out.begin_object();
    out.key("listId").string(p.listId);
    out.key("name").string(p.name);
    out.key("reason").string(p.reason);
    out.key("openCount").integer(p.openCount);
    out.end_object();
  }
  out.end_array();
  out.key("workByList").begin_array();
  for (const auto& w : domain::workByList(reads.lists, reads.stats.by_list, visible)) {
    out.begin_object();
    out.key("listId").string(w.listId);
    out.key("name").string(w.name);
    out.key("total").integer(w.total);
    out.key("completed").integer(w.completed);
    out.end_object();
  }
  out.end_array();
  out.key("completionTrend").begin_array();
  for (const auto& day : domain::completionTrend(zone, now, completed_at)) {
    out.begin_object();
    out.key("date").string(day.date);
    out.key("completed").integer(day.completed);
    out.end_object();
  }
  out.end_array();
  out.end_object();
  return json_text(out.take());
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
