// Recurring tasks: when a task with a RecurrenceRule is completed, its next occurrence is due at
// the time computed here. All arithmetic is on local wall-clock time, so 09:00 stays 09:00 across a
// daylight-saving change; the caller converts with its Zone.
#pragma once

#include "domain/zone.hpp"

#include <chrono>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

enum class RecurrenceMode { Fixed, AfterCompletion };
enum class RecurrenceFreq { Day, Week, Month, Year };

struct RecurrenceRule {
  RecurrenceMode mode = RecurrenceMode::Fixed;
  RecurrenceFreq freq = RecurrenceFreq::Day;
  int interval = 1;
  // Days of the week (Sunday = 0), ascending and distinct; only kept for fixed weekly rules.
  std::vector<int> weekdays;

  bool operator==(const RecurrenceRule&) const = default;
};

std::string_view recurrenceModeName(RecurrenceMode mode);
std::string_view recurrenceFreqName(RecurrenceFreq freq);
std::optional<RecurrenceMode> parseRecurrenceMode(std::string_view name);
std::optional<RecurrenceFreq> parseRecurrenceFreq(std::string_view name);

// Drops weekdays a rule may not carry (any rule but fixed weekly) and sorts and de-duplicates
// the rest.
RecurrenceRule normaliseRule(RecurrenceRule rule);

struct OccurrenceRequest {
  RecurrenceRule rule;
  // The occurrence being completed, in local time: its due time, else its start time.
  std::optional<LocalTime> anchor;
  // The local calendar day the series started on; month and year rules keep its day of the month
  // (a series begun on the 31st comes back to the 31st after a short month). Defaults to the
  // anchor's day.
  std::optional<std::chrono::year_month_day> origin;
  // When the task was completed, in local time.
  LocalTime completedAt;
};

// The due (or start) time of the next occurrence, in local time.
//
// "fixed": the first time of the schedule after both the anchor and the moment of completion, so
// completing an overdue task skips the occurrences already missed. Weekly rules with weekdays run
// on those days in every `interval`-th week, counted from the anchor's week (weeks start on
// Sunday). "afterCompletion": `interval` units after the day of completion. Both keep the anchor's
// local time of day; without an anchor the next occurrence is date-only (23:59 local) and counts
// from the day of completion.
LocalTime nextOccurrence(const OccurrenceRequest& request);

// The same in instants: the anchor and the completion are read in `zone`, and the local result is
// converted back (a skipped wall-clock time moves forward by the gap). Nothing when that time lies
// past the latest instant the wire form carries: the series ends there.
std::optional<Instant> nextOccurrenceAt(const Zone& zone, const RecurrenceRule& rule,
                                        std::optional<Instant> anchor,
                                        std::optional<std::chrono::year_month_day> origin,
                                        Instant completedAt);

// Moves another instant of the task (its start, reminder, deferral) by the wall-clock step the
// anchor moved, so "an hour before it is due" stays an hour before in local time.
Instant shiftLikeAnchor(const Zone& zone, Instant field, Instant oldAnchor, Instant newAnchor);

// Day `day` of `month`, or the month's last day when it is shorter.
std::chrono::year_month_day clampedDay(std::chrono::year_month month, std::chrono::day day);

}  // namespace tuvo::domain
