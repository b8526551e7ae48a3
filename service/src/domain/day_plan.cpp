/*
 * Fills the free working time up to the horizon with tasks. Events and already scheduled tasks are
 * handed to the gap planner as busy time, and the gaps it returns become a shrinking list of
 * intervals. Candidates are ranked and placed in two passes, first those with a deadline that can
 * still be met, then the rest, and each placement cuts its block out of the intervals the next one
 * sees. The order of placement therefore shapes the plan. At the end the placements are sorted by
 * start and a note is chosen.
 */
#include "domain/day_plan.hpp"

#include <algorithm>

namespace tuvo::domain {

namespace {

using std::chrono::days;
using std::chrono::minutes;

constexpr long long kLongestBlockMinutes = 24 * 60;
constexpr int kRoundToMinutes = 5;

struct Interval {
  Instant from;
  Instant to;
};

int blockMinutes(std::optional<long long> effort) {
  // Missing, zero and negative efforts all take the default before the limits are applied.
  const long long wanted = effort && *effort > 0 ? *effort : kDefaultEffortMinutes;
  return int(std::clamp<long long>(wanted, kMinBlockMinutes, kLongestBlockMinutes));
}

Instant ceilTo(Instant at, int step) {
  const auto count = std::chrono::ceil<minutes>(at).time_since_epoch().count();
  // Rounds up to a whole minute, then to the next multiple of `step`: 10:01:20 becomes 10:02, then
  // 10:05. A time already on a multiple stays.
  return Instant{minutes{(count + step - 1) / step * step}};
}

int localMinute(const Zone& zone, Instant at) {
  const auto local = zone.toLocal(at);
  // Minutes are read off the local clock, so 09:30 gives 570 even on a day when the clocks change.
  const auto midnight = std::chrono::floor<days>(local);
  return int(std::chrono::floor<minutes>(local - midnight).count());
}

// The local minutes [first, last) a time of day covers.
std::pair<int, int> minutesOf(TimeOfDay t) {
  switch (t) {
    case TimeOfDay::Morning:
      return {0, 12 * 60};
    case TimeOfDay::Afternoon:
      return {12 * 60, 17 * 60};
    case TimeOfDay::Evening:
      return {17 * 60, 24 * 60};
  }
  return {0, 24 * 60};
}

// The earliest start in `free` for a block of `length` that begins at or after `earliest`, and,
// when asked, begins within `bestTime` or ends by `deadline`.
std::optional<Instant> earliestStart(const Interval& free, minutes length, Instant earliest,
                                     const Zone& zone, std::optional<TimeOfDay> bestTime,
                                     std::optional<Instant> deadline) {
  Instant start = std::max(free.from, earliest);
  if (bestTime) {
    const auto [first, last] = minutesOf(*bestTime);
    const int minute = localMinute(zone, start);
    // A start at 18:00 (minute 1080) is past the afternoon, which ends at 1020; the following day
    // is not tried within this interval.
    if (minute >= last) return std::nullopt;
    if (minute < first) {
      const auto midnight = zone.startOfDay(start);
      // Waits for the time of day to begin: an interval open from 09:00 gives 12:00 for an
      // afternoon task. The minutes are added in local time, so noon stays noon on a day with a
      // clock change.
      start = std::max(start, zone.toInstant(zone.toLocal(midnight) + minutes{first}));
    }
  }
  if (start + length > free.to) return std::nullopt;
  if (deadline && start + length > *deadline) return std::nullopt;
  return start;
}

// A due time later in the horizon is a deadline worth meeting; an earlier one is gone.
std::optional<Instant> deadlineOf(const DayPlanCandidate& task, Instant now, Instant horizonEnd) {
  if (task.dueAt && *task.dueAt > now && *task.dueAt < horizonEnd) return task.dueAt;
  return std::nullopt;
}

// The order in which CandidateKind declares its values is the order of importance; rearranging
// them would change the plan.
int rank(CandidateKind kind) { return static_cast<int>(kind); }

bool placesBefore(const DayPlanCandidate& a, const DayPlanCandidate& b) {
  if (a.kind != b.kind) return rank(a.kind) < rank(b.kind);
  if (a.priority != b.priority) return a.priority > b.priority;
  if (a.dueAt != b.dueAt) {
    // Tasks with a due time come before those without one.
    if (!a.dueAt) return false;
    if (!b.dueAt) return true;
    return *a.dueAt < *b.dueAt;
  }
  // The id settles remaining ties, so the unstable sort gives the same order each time for
  // candidates with distinct ids.
  return a.id < b.id;
}

std::vector<std::string> reasonsFor(const DayPlanCandidate& task, const Zone& zone, Instant start) {
  std::vector<std::string> out;
  switch (task.kind) {
    case CandidateKind::Overdue:
      out.emplace_back("Overdue");
      break;
    case CandidateKind::DueToday:
      out.emplace_back("Due today");
      break;
    case CandidateKind::NextAction:
      out.emplace_back("Next action");
      break;
  }
  if (task.priority >= 3) out.emplace_back("High priority");
  if (task.priority == 2) out.emplace_back("Medium priority");
  // The preference may have been dropped to make the task fit, so the reason is given only when
  // the start really falls in that time of day.
  if (task.bestTime && timeOfDayAt(localMinute(zone, start)) == *task.bestTime) {
    out.push_back(std::string("Best in the ") + timeOfDayKey(*task.bestTime));
  }
  if (task.effort && *task.effort > 0) {
    out.push_back(formatMinutes(blockMinutes(task.effort)) + " estimate");
  } else {
    out.push_back(formatMinutes(kDefaultEffortMinutes) + " block (no estimate)");
  }
  return out;
}

std::string unplacedNote(std::size_t count) {
  if (count == 1) return "1 more task doesn't fit the free time left today.";
  return std::to_string(count) + " more tasks don't fit the free time left today.";
}

}  // namespace

bool isScheduledFrom(const Zone& zone, Instant now, Instant start) {
  // Measured from midnight, not from now: at 15:00 a task that started at 09:00 today still
  // counts.
  return start >= zone.startOfDay(now);
}

DayPlan planDay(const DayPlanInput& input) {
  DayPlan plan;
  const Zone& zone = input.zone;
  const int horizon = std::clamp(input.horizonDays, 1, kMaxHorizonDays);
  const LocalDays today = std::chrono::floor<days>(zone.toLocal(input.now));
  const Instant todayStart = zone.startOfDay(today);
  // The end is exclusive: with a horizon of 1 it is the midnight that ends today.
  const Instant horizonEnd = zone.startOfDay(today + days{horizon});

  // The free working time: the gap planner's slots around events and scheduled tasks.
  GapPlanInput gaps;
  gaps.now = input.now;
  gaps.zone = zone;
  gaps.horizonDays = horizon;
  gaps.includeWeekends = input.includeWeekends;
  gaps.workdayStartMin = input.workdayStartMin;
  gaps.workdayEndMin = input.workdayEndMin;
  // No block is shorter than this, so a smaller gap could not hold any task.
  gaps.minGapMinutes = kMinBlockMinutes;
  gaps.perGap = 0;
  gaps.busy = input.busy;
  for (const auto& s : input.scheduled) {
    gaps.busy.push_back({s.start, s.start + minutes{blockMinutes(s.effort)}});
  }
  const GapPlan free = planGaps(gaps);
  // Taken before candidates are placed and not lowered afterwards.
  plan.freeMinutes = free.freeMinutes;
  std::vector<Interval> intervals;
  for (const auto& gap : free.gaps) intervals.push_back({gap.start, gap.end});

  for (const auto& s : input.scheduled) {
    // Tasks scheduled outside the horizon are not listed, though their time was passed on as busy
    // above.
    if (s.start < todayStart || s.start >= horizonEnd) continue;
    const int length = blockMinutes(s.effort);
    // These do not raise placedCount, so kMaxDayPlacements limits newly placed candidates only.
    plan.placements.push_back({s.id,
                               s.title,
                               s.start,
                               length,
                               slotLabel(zone, s.start, s.start + minutes{length}, input.now),
                               true,
                               {"Already scheduled"}});
  }

  std::vector<const DayPlanCandidate*> order;
  for (const auto& c : input.candidates) order.push_back(&c);
  std::sort(order.begin(), order.end(),
            [](const auto* a, const auto* b) { return placesBefore(*a, *b); });

  // Where a task fits best: at the earliest start that keeps its preferences, dropped one by one
  // until it fits — the time of day and the deadline, the deadline, the time of day, neither.
  // `deadlineOnly` asks for an end by the deadline or nothing.
  const auto place = [&](const DayPlanCandidate& task, bool deadlineOnly) {
    const minutes length{blockMinutes(task.effort)};
    const Instant earliest =
        task.hiddenUntil ? ceilTo(*task.hiddenUntil, kRoundToMinutes) : kEarliestInstant;
    const auto deadline = deadlineOf(task, input.now, horizonEnd);
    const std::optional<TimeOfDay> best = task.bestTime;
    const std::pair<bool, bool> levels[] = {
        {true, true}, {false, true}, {true, false}, {false, false}};
    std::optional<std::pair<std::size_t, Instant>> found;
    for (const auto& [useBest, useDeadline] : levels) {
      // A level that asks for a preference the task lacks would repeat a later one. A task with a
      // best time but no deadline tries {true, false}, then {false, false}.
      if ((useBest && !best) || (useDeadline && !deadline)) continue;
      if (deadlineOnly && !useDeadline) continue;
      // The first interval that fits wins, so finding the earliest start depends on `intervals`
      // staying in time order.
      for (std::size_t i = 0; i < intervals.size() && !found; ++i) {
        const auto start =
            earliestStart(intervals[i], length, earliest, zone, useBest ? best : std::nullopt,
                          useDeadline ? deadline : std::nullopt);
        if (start) found.emplace(i, *start);
      }
      if (found) break;
    }
    if (!found) return false;
    const auto [index, start] = *found;
    // Copied because the erase below removes the element.
    const Interval was = intervals[index];
    const Instant end = start + length;
    intervals.erase(intervals.begin() + std::ptrdiff_t(index));
    std::vector<Interval> rest;
    // A block from 10:00 to 11:00 in an interval from 09:00 to 12:00 leaves an hour on each side.
    // Leftovers shorter than the smallest block are dropped, and the rest go back at the same
    // index to keep the time order.
    if (start - was.from >= minutes{kMinBlockMinutes}) rest.push_back({was.from, start});
    if (was.to - end >= minutes{kMinBlockMinutes}) rest.push_back({end, was.to});
    intervals.insert(intervals.begin() + std::ptrdiff_t(index), rest.begin(), rest.end());
    plan.placements.push_back({task.id, task.title, start, int(length.count()),
                               slotLabel(zone, start, end, input.now), false,
                               reasonsFor(task, zone, start)});
    ++plan.placedCount;
    return true;
  };

  // First the tasks due later in the horizon, earliest due first, where they end in time; then
  // everything else in order.
  std::vector<bool> placed(order.size(), false);
  std::vector<std::size_t> dated;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (deadlineOf(*order[i], input.now, horizonEnd)) dated.push_back(i);
  }
  // Being stable, this keeps the ranking among tasks due at the same instant.
  std::stable_sort(dated.begin(), dated.end(), [&](std::size_t a, std::size_t b) {
    return *order[a]->dueAt < *order[b]->dueAt;
  });
  for (const std::size_t i : dated) {
    if (plan.placedCount >= kMaxDayPlacements) break;
    // Failing here is not final: the task stays unmarked and the next pass tries it again, where
    // it may end after its deadline.
    placed[i] = place(*order[i], true);
  }
  std::size_t unplaced = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (placed[i]) continue;
    // The limit is tested first, so once it is reached place() is not called and the remaining
    // tasks are just counted.
    if (plan.placedCount >= kMaxDayPlacements || !place(*order[i], false)) ++unplaced;
  }

  std::stable_sort(plan.placements.begin(), plan.placements.end(),
                   [](const DayPlacement& a, const DayPlacement& b) { return a.start < b.start; });

  if (input.candidates.empty()) {
    plan.note = plan.placements.empty()
                    ? "Nothing is overdue, due today or flagged — flag a few next actions to plan "
                      "them."
                    : "";
  } else if (free.gaps.empty()) {
    // Tested before the count of unplaced tasks, so a day without any gap gets this note and no
    // number.
    plan.note = "No free working time is left today.";
  } else if (unplaced > 0) {
    plan.note = unplacedNote(unplaced);
  }
  return plan;
}

}  // namespace tuvo::domain
