/*
 * Splits tracked spans into local days, turns days into text and back, and compares planned with
 * actual effort. The daily totals first build a list of local midnights, then cut every span at
 * them. The two effort functions share one filter, which must pass before an estimate is
 * dereferenced. Nothing is kept between calls, so their order is free.
 */
#include "domain/time_stats.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tuvo::domain {

namespace {

using std::chrono::milliseconds;

// Guards the later dereferences of estimateMinutes and keeps the divisor in estimateBias above
// zero.
bool hasBoth(const TaskEffort& t) {
  return t.estimateMinutes && *t.estimateMinutes > 0 && t.actualSeconds > 0;
}

// Needs hasBoth(t) first, since the estimate is read unchecked. Over and under count alike: for 30
// minutes (1800 s), 1500 s and 2100 s tracked both give 300.
long long skewSeconds(const TaskEffort& t) {
  return std::llabs(t.actualSeconds - *t.estimateMinutes * 60);
}

}  // namespace

std::vector<DayTotal> dailyTotals(const Zone& zone, LocalDays first, LocalDays last,
                                  const std::vector<Spans>& entries) {
  std::vector<DayTotal> out;
  if (last < first) return out;
  const auto count = static_cast<std::size_t>((last - first).count() + 1);
  std::vector<Instant> bounds;  // local midnights: the start of each day and the end of the last
  bounds.reserve(count + 1);
  for (std::size_t i = 0; i <= count; ++i) {
    // Asking the zone for each midnight, instead of adding 24 hours, gives each day its true
    // length. The extra bound lets bounds[day + 1] exist for the last day.
    bounds.push_back(zone.startOfDay(first + std::chrono::days{static_cast<long long>(i)}));
  }
  std::vector<milliseconds> totals(count, milliseconds{0});
  for (const auto& spans : entries) {
    for (const auto& span : spans) {
      if (span.end <= bounds.front() || span.start >= bounds.back()) continue;
      // The first day the span touches, then every following one it overlaps.
      auto it = std::upper_bound(bounds.begin(), bounds.end(), span.start);
      // upper_bound finds the first midnight after the start, so the day is one before it. With
      // midnights Mon, Tue, Wed, a span from Mon 23:00 to Tue 01:00 starts at index 0 and adds an
      // hour to each of days 0 and 1.
      std::size_t day = it == bounds.begin() ? 0 : std::size_t(it - bounds.begin() - 1);
      for (; day < count && bounds[day] < span.end; ++day) {
        const Instant from = std::max(span.start, bounds[day]);
        const Instant to = std::min(span.end, bounds[day + 1]);
        if (to > from) totals[day] += to - from;
      }
    }
  }
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Rounding waits until the day is summed, so short spans do not each add an error: 1499 ms
    // gives 1 and 1500 ms gives 2.
    out.push_back(
        {first + std::chrono::days{static_cast<long long>(i)}, (totals[i].count() + 500) / 1000});
  }
  return out;
}

std::string formatLocalDay(LocalDays day) {
  const std::chrono::year_month_day ymd{day};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return buffer;
}

std::optional<LocalDays> parseLocalDay(std::string_view text) {
  // The length is tested first because the fixed positions below rely on ten characters.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int fields[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (std::size_t i = 0; i < lengths[f]; ++i) {
      const char c = text[starts[f] + i];
      if (c < '0' || c > '9') return std::nullopt;
      fields[f] = fields[f] * 10 + (c - '0');
    }
  }
  const std::chrono::year_month_day ymd{std::chrono::year{fields[0]},
                                        std::chrono::month{unsigned(fields[1])},
                                        std::chrono::day{unsigned(fields[2])}};
  // Digits alone would let 2023-02-30 or month 13 through.
  if (!ymd.ok()) return std::nullopt;
  return LocalDays{std::chrono::local_days{ymd}};
}

std::optional<EstimateBias> estimateBias(const std::vector<TaskEffort>& tasks) {
  EstimateBias out;
  long long actual_seconds = 0;
  for (const auto& t : tasks) {
    if (!hasBoth(t)) continue;
    ++out.taskCount;
    out.totalEstimateMinutes += *t.estimateMinutes;
    actual_seconds += t.actualSeconds;
  }
  if (out.taskCount == 0) return std::nullopt;
  out.totalActualMinutes = (actual_seconds + 30) / 60;
  // Uses the unrounded seconds and the sums, so long tasks weigh more than in an average of
  // ratios: 60 minutes planned and 5400 s tracked give 1.5.
  out.ratio = double(actual_seconds) / double(out.totalEstimateMinutes * 60);
  return out;
}

std::vector<TaskEffort> comparisons(const std::vector<TaskEffort>& tasks, std::size_t limit) {
  std::vector<TaskEffort> out;
  for (const auto& t : tasks) {
    if (hasBoth(t)) out.push_back(t);
  }
  // The tie-breaks keep the order, and so what the limit cuts off, independent of the input order
  // as long as ids differ.
  std::sort(out.begin(), out.end(), [](const TaskEffort& a, const TaskEffort& b) {
    const auto sa = skewSeconds(a);
    const auto sb = skewSeconds(b);
    if (sa != sb) return sa > sb;
    if (a.title != b.title) return a.title < b.title;
    return a.taskId < b.taskId;
  });
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace tuvo::domain
