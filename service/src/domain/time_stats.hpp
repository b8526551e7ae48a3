// Time analytics: tracked time per local day (spans are split at the person's local midnights,
// so a session across midnight counts on both days and a daylight-saving day has its 23 or 25
// hours), and planned against actual per task.
#pragma once

#include "domain/focus_timer.hpp"
#include "domain/zone.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

// The longest range of days one read reports.
inline constexpr int kMaxStatsDays = 366;
// Days reported when the reader names none: today and the 29 before.
inline constexpr int kDefaultStatsDays = 30;

struct DayTotal {
  LocalDays day;
  long long seconds = 0;  // rounded to the nearest second
};

// Tracked time on every local day from `first` to `last` (both included; none when `last` is
// before `first`).
std::vector<DayTotal> dailyTotals(const Zone& zone, LocalDays first, LocalDays last,
                                  const std::vector<Spans>& entries);

// "YYYY-MM-DD"
std::string formatLocalDay(LocalDays day);
// Reads "YYYY-MM-DD" (a real calendar day); nothing otherwise.
std::optional<LocalDays> parseLocalDay(std::string_view text);

// One task's planned and tracked time.
struct TaskEffort {
  std::string taskId;
  std::string title;
  std::optional<long long> estimateMinutes;
  bool completed = false;
  long long actualSeconds = 0;
};

// Actual against estimate over the tasks that have both (an estimate above 0 and tracked time).
struct EstimateBias {
  double ratio = 0;  // actual ÷ estimate
  long long taskCount = 0;
  long long totalEstimateMinutes = 0;
  long long totalActualMinutes = 0;  // rounded
};
std::optional<EstimateBias> estimateBias(const std::vector<TaskEffort>& tasks);

// The tasks that have both, largest difference between actual and estimate first (then by
// title and id), at most `limit`.
std::vector<TaskEffort> comparisons(const std::vector<TaskEffort>& tasks, std::size_t limit);

}  // namespace tuvo::domain
