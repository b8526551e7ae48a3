#pragma once
// The dashboard's reads: a few aggregate statements over the signed-in user's tasks, never one
// per list or per task.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <soci/soci.h>

#include "domain/dashboard.hpp"
#include "store/lists.hpp"
#include "store/tasks.hpp"

namespace tuvo::api {

std::vector<domain::DashboardList> dashboard_lists(const std::vector<store::ListRow>& rows);

// The owner's tasks counted per list; tasks filed in no list go to `unfiled`.
struct TaskStatsByList {
  std::map<std::string, domain::ListTaskStats> by_list;
  domain::ListTaskStats unfiled;
};
TaskStatsByList task_stats_by_list(soci::session& sql, const std::string& owner_id,
                                   domain::Instant now);

// Open, not deferred tasks that may fall in one of the buckets (due before tomorrow's local
// midnight, or flagged), earliest due first; the buckets' own rules decide membership.
std::vector<store::TaskRead> bucket_candidates(soci::session& sql, const std::string& owner_id,
                                               const domain::DashboardBuckets& buckets,
                                               domain::Instant now);

// Completions at or after `since`, with the list of each completed task.
struct Completion {
  std::optional<std::string> list_id;
  domain::Instant at;
};
std::vector<Completion> completions_since(soci::session& sql, const std::string& owner_id,
                                          domain::Instant since);

// The filter facts of a stored task.
domain::TaskFacts task_facts(const store::TaskRow& task);

}  // namespace tuvo::api
