// "Plan my day": the day's candidates (overdue, due today, flagged) laid one after another into
// the free time of the working day, as time blocks with a start and a length.
//
// The free time is what the gap planner finds (the working window after now, minus outside events
// and the tasks already scheduled). Tasks due later in the horizon go first, earliest due first,
// where they end by their due time; then every other candidate in order — overdue, then due
// today, then next actions; within each, higher priority, then the earlier due date — each at the
// earliest start where it fits, preferring a start in its best time of day. Tasks already
// scheduled in the horizon are part of the plan as they are ("committed"). Deterministic: ties
// break on the task id.
#pragma once

#include "domain/gap_plan.hpp"
#include "domain/instant.hpp"
#include "domain/zone.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tuvo::domain {

// Why a task is a candidate for today, in placing order.
enum class CandidateKind { Overdue, DueToday, NextAction };

struct DayPlanCandidate {
  std::string id;
  std::string title;
  CandidateKind kind = CandidateKind::NextAction;
  std::optional<long long> effort;  // minutes; none: a block of kDefaultEffortMinutes
  int priority = 0;                 // 0–3
  std::optional<Instant> dueAt;
  std::optional<Instant> hiddenUntil;  // deferred: not placed before this
  std::optional<TimeOfDay> bestTime;
};

// An open task that already has a start time.
struct ScheduledTask {
  std::string id;
  std::string title;
  Instant start;
  std::optional<long long> effort;
};

struct DayPlanInput {
  Instant now;
  Zone zone = Zone::utc();
  int horizonDays = 1;
  bool includeWeekends = true;
  int workdayStartMin = 540;
  int workdayEndMin = 1080;
  std::vector<BusyTime> busy;            // outside events
  std::vector<ScheduledTask> scheduled;  // every open task with a start time
  std::vector<DayPlanCandidate> candidates;
};

struct DayPlacement {
  std::string taskId;
  std::string title;
  Instant start;
  int durationMinutes = 0;
  std::string whenLabel;   // "Today · 10:30–11:15"
  bool committed = false;  // already scheduled
  std::vector<std::string> reasons;
};

struct DayPlan {
  std::vector<DayPlacement> placements;  // by start time
  int placedCount = 0;                   // placements not scheduled yet
  int freeMinutes = 0;                   // free working time before the proposals
  std::string note;                      // what the person should know; may be empty
};

// Placements a plan proposes at most, and the shortest block it lays out.
inline constexpr int kMaxDayPlacements = 12;
inline constexpr int kMinBlockMinutes = 5;

// Whether a task's start time counts as scheduled for the plan: from the start of today on. A
// start on an earlier day slipped, and the task may be planned again.
bool isScheduledFrom(const Zone& zone, Instant now, Instant start);

DayPlan planDay(const DayPlanInput& input);

}  // namespace tuvo::domain
