/*
 * Computes the dashboard's sections and figures for one user. One `now` drives the buckets,
 * statistics and trend, and one set of visible lists filters them, so the numbers agree with each
 * other. Candidate tasks are stored once, and the sections refer to them by index, which means
 * `candidates` must keep its order after the sections are filled.
 */
#include "reads/dashboard.hpp"

#include <algorithm>
#include <optional>

#include "store/lists.hpp"
#include "store/task_stats.hpp"
#include "store/workspaces.hpp"

namespace tuvo::reads {

namespace {

// Counts past the limit but stores no more: with 501 matching tasks, `count` is 501 and `tasks`
// holds 500 indices.
void add(DashboardSection& section, std::size_t task) {
  ++section.count;
  if (section.tasks.size() < kMaxTasksPerSection) section.tasks.push_back(task);
}

// A task without a list is in view whatever workspaces are hidden.
bool in_view(const std::optional<std::string>& list_id, const std::set<std::string>& visible) {
  return !list_id || visible.count(*list_id) > 0;
}

std::optional<domain::Instant> instant_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return domain::parseInstant(*text);
}

}  // namespace

// Times missing from the row stay empty in the facts, so the filters can tell an undated task from
// a dated one.
domain::TaskFacts task_facts(const store::TaskRow& task) {
  domain::TaskFacts facts;
  facts.dueAt = instant_of(task.due_at);
  facts.completedAt = instant_of(task.completed_at);
  facts.hideUntil = instant_of(task.hide_until);
  facts.isNextAction = task.is_next_action;
  return facts;
}

std::vector<domain::DashboardList> dashboard_lists(const std::vector<store::ListRow>& rows) {
  std::vector<domain::DashboardList> out;
  out.reserve(rows.size());
  for (const auto& l : rows) {
    // Filled by position, so the values must follow the field order of domain::DashboardList.
    out.push_back({l.id, l.parent_id, l.workspace_id, l.name, l.position, l.created_at, l.is_folder,
                   l.archived, l.is_project, l.project_status});
  }
  return out;
}

Dashboard dashboard(soci::session& sql, const std::string& user_id, const domain::Zone& zone,
                    const std::set<std::string>& hidden) {
  const auto now = domain::nowInstant();
  const auto buckets = domain::dashboardBuckets(zone, now);
  const auto lists = dashboard_lists(store::lists_of_owner(sql, user_id));
  const auto personal_workspace = store::personal_workspace_id(sql, user_id);
  const auto stats = store::task_stats_by_list(sql, user_id, now);
  const auto completions = store::completions_since(sql, user_id, domain::trendStart(zone, now));
  const auto visible = domain::visibleListIds(lists, hidden, personal_workspace);

  Dashboard out;
  out.candidates = store::bucket_candidates(sql, user_id, buckets, now);
  for (std::size_t i = 0; i < out.candidates.size(); ++i) {
    const auto& task = out.candidates[i].task;
    if (!in_view(task.list_id, visible)) continue;
    const auto facts = task_facts(task);
    // The tests are independent: a flagged task that is overdue is counted in both `overdue` and
    // `next`.
    if (domain::matchesFilter(buckets.today, facts)) add(out.today, i);
    if (domain::matchesFilter(buckets.overdue, facts)) add(out.overdue, i);
    if (domain::matchesFilter(buckets.next, facts)) add(out.next, i);
  }
  // Flagged tasks in list order, like the Flagged view; the dated sections stay earliest first.
  std::stable_sort(out.next.tasks.begin(), out.next.tasks.end(), [&](std::size_t x, std::size_t y) {
    const auto& a = out.candidates[x].task;
    const auto& b = out.candidates[y].task;
    if (a.position != b.position) return a.position < b.position;
    if (a.created_at != b.created_at) return a.created_at < b.created_at;
    return a.id < b.id;
  });

  std::vector<domain::Instant> completed_at;
  for (const auto& c : completions) {
    // Completions in hidden lists are dropped here, so the trend covers the same lists as the
    // totals.
    if (in_view(c.list_id, visible)) completed_at.push_back(c.at);
  }
  out.totals = domain::totalsOf(stats.by_list, stats.unfiled, visible);
  out.stuck_projects = domain::stuckProjects(lists, stats.by_list, visible, now);
  out.work_by_list = domain::workByList(lists, stats.by_list, visible);
  out.completion_trend = domain::completionTrend(zone, now, completed_at);
  return out;
}

}  // namespace tuvo::reads
