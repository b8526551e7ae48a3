/*
 * Computes when a completed recurring task falls due again, working on local calendar days and a
 * separate time of day. Control runs from nextOccurrenceAt, which converts instants to local time
 * and back, into nextOccurrence, which normalises the rule and picks one of two strategies.
 * fixedNext walks the schedule until a candidate passes both the anchor and the completion, while
 * afterCompletionNext makes one jump from the completion day. There is no shared state. fixedNext
 * depends on the normalisation, because its weekday search needs the days in ascending order.
 */
#include "domain/recurrence.hpp"

#include <algorithm>

namespace tuvo::domain {

namespace {

using std::chrono::days;
using std::chrono::minutes;

// Keeps a pathological schedule (a daily rule anchored centuries ago) from looping for long.
constexpr int kMaxSteps = 200000;
// The time given to an occurrence that has no anchor; friendlyDueLabel shows a local 23:59 as a
// date without a time.
constexpr auto kDateOnlyTime = std::chrono::hours{23} + minutes{59};

struct Split {
  LocalDays day;
  std::chrono::milliseconds timeOfDay;
};

// Floor, not truncation, keeps timeOfDay between 0 and 24 hours even before 1970: one hour before
// the epoch splits into the previous day and 23:00.
Split split(LocalTime t) {
  const auto day = std::chrono::floor<days>(t);
  return {day, t - day};
}

std::chrono::year_month_day toYmd(LocalDays day) { return std::chrono::year_month_day{day}; }
LocalDays toDays(std::chrono::year_month_day ymd) { return std::chrono::local_days{ymd}; }

// `months` after `start`'s month, on `dayOfMonth` (clamped).
LocalDays addMonths(std::chrono::year_month_day start, int months, std::chrono::day dayOfMonth) {
  // The months are added before a day is chosen, and the year carries: November 2024 plus 3 is
  // February 2025. Converting an unclamped 31 February to days would spill into March.
  const std::chrono::year_month ym =
      std::chrono::year_month{start.year(), start.month()} + std::chrono::months{months};
  return toDays(clampedDay(ym, dayOfMonth));
}

LocalTime fixedNext(const RecurrenceRule& rule, LocalTime anchor,
                    std::chrono::year_month_day origin, LocalTime completedAt) {
  const auto [anchorDay, timeOfDay] = split(anchor);
  const auto after = [&](LocalDays day) {
    const LocalTime candidate = LocalTime{day} + timeOfDay;
    // Passing the anchor moves the series on when a task is finished early; passing the completion
    // skips missed times. Due 1 June 09:00 every 3 days and completed 8 June 10:00, it rejects 4
    // and 7 June and gives 10 June.
    return candidate > anchor && candidate > completedAt;
  };
  // An interval of zero would produce the same day at every step and never advance.
  const int interval = std::max(1, rule.interval);

  if (rule.freq == RecurrenceFreq::Week && !rule.weekdays.empty()) {
    const std::chrono::weekday anchorWeekday{anchorDay};
    const LocalDays weekStart = anchorDay - days{anchorWeekday.c_encoding()};
    // Block 0 is the anchor's own week, as later weekdays in it still count. With Monday and
    // Thursday every 2 weeks, a Monday anchor completed on time gives that Thursday; a Thursday
    // anchor gives the Monday 11 days later.
    for (int block = 0; block < kMaxSteps; ++block) {
      const LocalDays start = weekStart + days{7LL * interval * block};
      for (const int weekday : rule.weekdays) {
        const LocalDays day = start + days{weekday};
        if (after(day)) return LocalTime{day} + timeOfDay;
      }
    }
  } else {
    for (int step = 1; step < kMaxSteps; ++step) {
      LocalDays day;
      switch (rule.freq) {
        case RecurrenceFreq::Day:
          day = anchorDay + days{1LL * interval * step};
          break;
        case RecurrenceFreq::Week:
          day = anchorDay + days{7LL * interval * step};
          break;
        case RecurrenceFreq::Month:
        case RecurrenceFreq::Year: {
          const int unit = rule.freq == RecurrenceFreq::Month ? 1 : 12;
          // Counted from the series' origin so the day of the month never drifts; steps that land
          // on or before the anchor are skipped by `after`.
          day = addMonths(origin, unit * interval * step, origin.day());
          break;
        }
      }
      if (after(day)) return LocalTime{day} + timeOfDay;
    }
  }
  // Unreachable for any sane schedule; count from completion instead.
  return LocalTime{split(completedAt).day + days{1}} + timeOfDay;
}

// Only the time of day comes from the anchor. Months are clamped from the completion day, not the
// series' origin, so a monthly task completed on 31 January 2025 is next due on 28 February, and
// completing it that day leads to 28 March.
LocalTime afterCompletionNext(const RecurrenceRule& rule, std::chrono::milliseconds timeOfDay,
                              LocalTime completedAt) {
  const LocalDays base = split(completedAt).day;
  const int interval = std::max(1, rule.interval);
  LocalDays day;
  switch (rule.freq) {
    case RecurrenceFreq::Day:
      day = base + days{interval};
      break;
    case RecurrenceFreq::Week:
      day = base + days{7LL * interval};
      break;
    case RecurrenceFreq::Month:
    case RecurrenceFreq::Year: {
      const auto ymd = toYmd(base);
      day = addMonths(ymd, (rule.freq == RecurrenceFreq::Month ? 1 : 12) * interval, ymd.day());
      break;
    }
  }
  return LocalTime{day} + timeOfDay;
}

}  // namespace

std::string_view recurrenceModeName(RecurrenceMode mode) {
  return mode == RecurrenceMode::Fixed ? "fixed" : "afterCompletion";
}

std::string_view recurrenceFreqName(RecurrenceFreq freq) {
  switch (freq) {
    case RecurrenceFreq::Day:
      return "day";
    case RecurrenceFreq::Week:
      return "week";
    case RecurrenceFreq::Month:
      return "month";
    case RecurrenceFreq::Year:
      return "year";
  }
  return "day";
}

// Matches exactly, including case, the names recurrenceModeName produces, so the two must change
// together.
std::optional<RecurrenceMode> parseRecurrenceMode(std::string_view name) {
  if (name == "fixed") return RecurrenceMode::Fixed;
  if (name == "afterCompletion") return RecurrenceMode::AfterCompletion;
  return std::nullopt;
}

std::optional<RecurrenceFreq> parseRecurrenceFreq(std::string_view name) {
  if (name == "day") return RecurrenceFreq::Day;
  if (name == "week") return RecurrenceFreq::Week;
  if (name == "month") return RecurrenceFreq::Month;
  if (name == "year") return RecurrenceFreq::Year;
  return std::nullopt;
}

RecurrenceRule normaliseRule(RecurrenceRule rule) {
  if (rule.mode != RecurrenceMode::Fixed || rule.freq != RecurrenceFreq::Week) {
    rule.weekdays.clear();
  }
  // Sorting must come first, since std::unique removes only adjacent duplicates: 4, 1, 4 becomes
  // 1, 4.
  std::sort(rule.weekdays.begin(), rule.weekdays.end());
  rule.weekdays.erase(std::unique(rule.weekdays.begin(), rule.weekdays.end()), rule.weekdays.end());
  return rule;
}

std::chrono::year_month_day clampedDay(std::chrono::year_month month, std::chrono::day day) {
  const std::chrono::year_month_day_last last{month.year(),
                                              std::chrono::month_day_last{month.month()}};
  return std::chrono::year_month_day{month.year(), month.month(), std::min(day, last.day())};
}

LocalTime nextOccurrence(const OccurrenceRequest& request) {
  const RecurrenceRule rule = normaliseRule(request.rule);
  // Tested before the mode because both later branches dereference the anchor; a fixed rule
  // without one therefore also counts from completion.
  if (!request.anchor) {
    return afterCompletionNext(rule, kDateOnlyTime, request.completedAt);
  }
  if (rule.mode == RecurrenceMode::AfterCompletion) {
    return afterCompletionNext(rule, split(*request.anchor).timeOfDay, request.completedAt);
  }
  const auto origin = request.origin.value_or(toYmd(split(*request.anchor).day));
  return fixedNext(rule, *request.anchor, origin, request.completedAt);
}

std::optional<Instant> nextOccurrenceAt(const Zone& zone, const RecurrenceRule& rule,
                                        std::optional<Instant> anchor,
                                        std::optional<std::chrono::year_month_day> origin,
                                        Instant completedAt) {
  OccurrenceRequest request{rule, std::nullopt, origin, zone.toLocal(completedAt)};
  if (anchor) request.anchor = zone.toLocal(*anchor);
  const Instant next = zone.toInstant(nextOccurrence(request));
  if (!inWireRange(next)) return std::nullopt;
  return next;
}

// The step is a difference of local times, not elapsed time. If the anchor goes from 09:00 to
// 09:00 the next day across a clock change, the step is 24 hours even though 23 or 25 passed, and
// an 08:00 reminder stays at 08:00.
Instant shiftLikeAnchor(const Zone& zone, Instant field, Instant oldAnchor, Instant newAnchor) {
  const auto step = zone.toLocal(newAnchor) - zone.toLocal(oldAnchor);
  return zone.toInstant(zone.toLocal(field) + step);
}

}  // namespace tuvo::domain
