#pragma once
// "Plan my day" as the service reads it: the hand-off of the last shutdown, today's candidates
// (the smart filters Overdue, Today and Flagged, each task in the first of them it belongs to)
// and the time-blocked plan of domain/day_plan over the working day and the calendar feed.
#include <optional>
#include <string>
#include <vector>

#include "api_core/deps.hpp"
#include "domain/day_plan.hpp"
#include "domain/instant.hpp"
#include "domain/zone.hpp"
#include "store/tasks.hpp"

namespace tuvo::planning {

struct PlanDayOptions {
  int horizon_days = 1;
  bool include_weekends = true;
  // When not empty, only tasks with one of these context tags (compared without regard to case).
  std::vector<std::string> contexts;
  // The working day; the calendar settings' when absent.
  std::optional<int> workday_start_min;
  std::optional<int> workday_end_min;
};

struct DayCandidates {
  std::vector<store::TaskRead> overdue;
  std::vector<store::TaskRead> today;
  std::vector<store::TaskRead> next_actions;
};

struct DayPlanView {
  std::optional<std::string> handoff;
  DayCandidates candidates;
  domain::DayPlan plan;
  int committed_count = 0;  // tasks this request scheduled
};

DayPlanView read_day_plan(api::Deps& deps, const std::string& user_id,
                          const PlanDayOptions& options, const domain::Zone& zone,
                          domain::Instant now);

}  // namespace tuvo::planning
