#pragma once
// Aggregate reads over the owner's tasks (the dashboard's and a project's figures): a few
// statements each, never one per list or per task.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "domain/dashboard.hpp"
#include "domain/project_overview.hpp"
#include "store/tasks.hpp"

namespace tuvo::store {

// The owner's tasks counted per list; tasks filed in no list go to `unfiled`.
struct TaskStatsByList {
  std::map<std::string, domain::ListTaskStats> by_list;
  domain::ListTaskStats unfiled;
};
TaskStatsByList task_stats_by_list(soci::session& sql, const std::string& owner_id,
                                   domain::Instant now);

// Open, not deferred tasks that may fall in one of the buckets (due before tomorrow's local
// midnight, or flagged), earliest due first; the buckets' own rules decide membership.
std::vector<TaskRead> bucket_candidates(soci::session& sql, const std::string& owner_id,
                                        const domain::DashboardBuckets& buckets,
                                        domain::Instant now);

// Completions at or after `since`, with the list of each completed task.
struct Completion {
  std::optional<std::string> list_id;
  domain::Instant at;
};
std::vector<Completion> completions_since(soci::session& sql, const std::string& owner_id,
                                          domain::Instant since);

// The counts of a project's tasks over `list_ids` (its list and the lists inside it): overdue
// means open and due before `today_start`; the momentum weeks end at `now`. The project's status
// is the caller's to fill in.
domain::ProjectCounts project_counts(soci::session& sql, const std::string& owner_id,
                                     const std::vector<std::string>& list_ids,
                                     domain::Instant today_start, domain::Instant now);

}  // namespace tuvo::store
