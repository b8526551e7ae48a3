#pragma once
// The dashboard: the day at a glance for the signed-in user, decided in their time zone.
//
// `today`, `overdue` and `next` are the smart filters "today", "overdue" and "next" over the lists
// outside the hidden workspaces (tasks filed in no list count too), so the figures agree with the
// filter pages. Each section holds at most kMaxTasksPerSection tasks; its `count` is the full
// number.
#include <set>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/dashboard.hpp"
#include "domain/zone.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"

namespace tuvo::reads {

inline constexpr std::size_t kMaxTasksPerSection = 500;

struct DashboardSection {
  std::vector<std::size_t> tasks;  // indices into Dashboard::candidates
  long long count = 0;
};

struct Dashboard {
  std::vector<store::TaskRead> candidates;
  DashboardSection today, overdue, next;
  domain::Totals totals;
  std::vector<domain::StuckProject> stuck_projects;
  std::vector<domain::ListWork> work_by_list;
  std::vector<domain::TrendDay> completion_trend;
};

// A task as the dashboard's rules see it (also plan-my-day's).
domain::TaskFacts task_facts(const store::TaskRow& task);
// The lists as the dashboard's rules see them (also the next-actions queue's).
std::vector<domain::DashboardList> dashboard_lists(const std::vector<store::ListRow>& rows);

// `hidden`: the workspace ids whose lists are left out.
Dashboard dashboard(soci::session& sql, const std::string& user_id, const domain::Zone& zone,
                    const std::set<std::string>& hidden);

}  // namespace tuvo::reads
