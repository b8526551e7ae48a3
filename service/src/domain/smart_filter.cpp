/*
 * Translates a named view into a set of conditions on a task and tests tasks against them. The
 * filter and the current moment are first resolved into plain data, with day bounds computed in
 * the reader's zone, so the matching step needs neither a clock nor a zone. Unset conditions do
 * not restrict, and a task must meet all those that are set.
 */
#include "domain/smart_filter.hpp"

#include <algorithm>

namespace tuvo::domain {

std::string lowerAscii(std::string_view text) {
  std::string out{text};
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    // Bytes outside A to Z pass through unchanged, which leaves multi-byte UTF-8 characters
    // intact.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return out;
}

std::optional<SmartFilter> parseSmartFilter(std::string_view name) {
  if (name == "today") return SmartFilter::Today;
  if (name == "overdue") return SmartFilter::Overdue;
  if (name == "upcoming") return SmartFilter::Upcoming;
  if (name == "waiting") return SmartFilter::Waiting;
  if (name == "next" || name == "flagged") return SmartFilter::Next;
  if (name == "completed") return SmartFilter::Completed;
  return std::nullopt;
}

DayWindow dayWindow(const Zone& zone, Instant now) {
  const auto today = std::chrono::floor<std::chrono::days>(zone.toLocal(now));
  // Each midnight is looked up separately instead of adding 24 hours, since a local day with a
  // clock change can be shorter or longer.
  return {zone.startOfDay(today), zone.startOfDay(today + std::chrono::days{1})};
}

FilterQuery filterQuery(std::optional<SmartFilter> filter, const Zone& zone, Instant now,
                        bool includeCompleted, bool includeHidden) {
  FilterQuery q;
  if (!includeHidden) q.visibleAt = now;
  if (!filter) {
    // `includeCompleted` counts only here; with a smart filter, the filter itself decides on
    // completion.
    q.completion = includeCompleted ? FilterQuery::Completion::Any : FilterQuery::Completion::Open;
    return q;
  }
  const DayWindow day = dayWindow(zone, now);
  switch (*filter) {
    case SmartFilter::Today:
      q.requireDue = true;
      q.dueFrom = day.todayStart;
      q.dueBefore = day.tomorrowStart;
      break;
    case SmartFilter::Overdue:
      q.requireDue = true;
      q.dueBefore = day.todayStart;
      break;
    case SmartFilter::Upcoming:
      q.requireDue = true;
      q.dueFrom = day.tomorrowStart;
      break;
    case SmartFilter::Waiting:
      // The label is already lower-case, as `matchesFilter` needs: it lowers the task's tags but
      // not this value.
      q.requireLabel = std::string{kWaitingLabel};
      break;
    case SmartFilter::Next:
      q.requireNextAction = true;
      break;
    case SmartFilter::Completed:
      q.completion = FilterQuery::Completion::Completed;
      q.newestCompletedFirst = true;
      break;
  }
  return q;
}

bool matchesFilter(const FilterQuery& q, const TaskFacts& task) {
  const bool done = task.completedAt.has_value();
  if (q.completion == FilterQuery::Completion::Open && done) return false;
  if (q.completion == FilterQuery::Completion::Completed && !done) return false;
  // A task whose `hideUntil` equals the query's instant is already visible.
  if (q.visibleAt && task.hideUntil && *task.hideUntil > *q.visibleAt) return false;
  if (q.requireDue && !task.dueAt) return false;
  if (q.dueFrom && (!task.dueAt || *task.dueAt < *q.dueFrom)) return false;
  // The upper bound is exclusive, so a task due exactly at tomorrow's midnight is upcoming and not
  // also today's.
  if (q.dueBefore && (!task.dueAt || *task.dueAt >= *q.dueBefore)) return false;
  if (q.requireNextAction && !task.isNextAction) return false;
  if (q.requireLabel) {
    const bool found =
        std::any_of(task.contextTags.begin(), task.contextTags.end(),
                    [&](const std::string& tag) { return lowerAscii(tag) == *q.requireLabel; });
    if (!found) return false;
  }
  return true;
}

}  // namespace tuvo::domain
