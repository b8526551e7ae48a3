// Smart filters: which tasks the cross-list views Today, Overdue, Upcoming, Waiting for, Flagged
// and Completed contain, decided in the reader's time zone.
//
//   today     open tasks due within the local day (from local midnight to the next one)
//   overdue   open tasks due before local midnight today
//   upcoming  open tasks due after today (at or after local midnight tomorrow)
//   waiting   open tasks labelled "@waiting" (compared without regard to case)
//   next      open tasks flagged as next actions (the "Flagged" view; "flagged" is accepted too)
//   completed completed tasks, newest completion first
//
// Deferred tasks (`hideUntil` in the future) are left out unless hidden tasks are asked for.
// A date-only due (local 23:59 or 00:00) belongs to its day like any other time of that day.
#pragma once

#include "domain/instant.hpp"
#include "domain/zone.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

enum class SmartFilter { Today, Overdue, Upcoming, Waiting, Next, Completed };

inline constexpr std::string_view kWaitingLabel = "@waiting";

std::optional<SmartFilter> parseSmartFilter(std::string_view name);

// The bounds of the local day that contains `now`.
struct DayWindow {
  Instant todayStart;
  Instant tomorrowStart;
};
DayWindow dayWindow(const Zone& zone, Instant now);

// What a filter asks of a task, in a form a store can turn into an indexed query.
struct FilterQuery {
  enum class Completion { Open, Completed, Any };
  Completion completion = Completion::Open;
  std::optional<Instant> dueFrom;    // inclusive
  std::optional<Instant> dueBefore;  // exclusive
  bool requireDue = false;
  std::optional<std::string> requireLabel;  // lower-case; matched without regard to case
  bool requireNextAction = false;
  bool newestCompletedFirst = false;
  // Deferred tasks (hideUntil after this instant) are left out; nothing when hidden tasks count.
  std::optional<Instant> visibleAt;
};

// The query of a smart filter, or of a plain read when `filter` is nothing (open tasks, or all
// tasks with `includeCompleted`).
FilterQuery filterQuery(std::optional<SmartFilter> filter, const Zone& zone, Instant now,
                        bool includeCompleted, bool includeHidden);

// The facts of one task that filters look at.
struct TaskFacts {
  std::optional<Instant> dueAt;
  std::optional<Instant> completedAt;
  std::optional<Instant> hideUntil;
  bool isNextAction = false;
  std::vector<std::string> contextTags;
};

bool matchesFilter(const FilterQuery& query, const TaskFacts& task);

std::string lowerAscii(std::string_view text);

}  // namespace tuvo::domain
