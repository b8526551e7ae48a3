/*
 * Turns the working days of the horizon into free slots and fills each slot with the best-fitting
 * tasks. planGaps builds one window per local day, walks a cursor through the merged busy periods
 * to cut the gaps, then goes through those gaps in time order. For each gap, score rates the tasks
 * that fit, sharedContext adds a bonus that depends on earlier picks, and better settles the
 * ranking. A task once picked is marked as used, so earlier slots choose before later ones.
 * slotLabel builds its text from the same helpers as the gap labels, which keeps both in one
 * format.
 */
#include "domain/gap_plan.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace tuvo::domain {

namespace {

using std::chrono::days;
using std::chrono::minutes;

// Weights of what makes a task fit a slot.
constexpr double kFillWeight = 20;  // × the share of the slot the task fills
// Match and mismatch lie 40 points apart; a task without a preferred time gets neither and sits
// between them.
constexpr double kTimeOfDayMatch = 25;
constexpr double kTimeOfDayMismatch = -15;
// With priority held to 0–3 this adds between 0 and 36 points.
constexpr double kPriorityWeight = 12;  // × priority
constexpr double kOverdue = 30;
constexpr double kDueThatDay = 24;
constexpr double kDueSoon = 12;
constexpr int kDueSoonDays = 3;
constexpr double kNextAction = 8;
constexpr double kSameContext = 10;
constexpr int kRoundToMinutes = 5;  // today's slots start on the next five minutes

// One working day as instants. The local day stays alongside because labels and minutes of the day
// are counted from its midnight; dayIndex also counts skipped weekend days.
struct Window {
  Instant start;
  Instant end;
  LocalDays day;
  int dayIndex;
};

std::string two(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// Minutes are counted from the midnight of `day`, not of `at`. A slot ending at the following
// midnight therefore reads "24:00" instead of "00:00", and so does any later end.
std::string clock(const Zone& zone, Instant at, LocalDays day) {
  const auto local = zone.toLocal(at);
  const auto minute =
      std::chrono::floor<minutes>(local - LocalTime{day.time_since_epoch()}).count();
  if (minute >= 1440) return "24:00";
  return two(int(minute / 60)) + ":" + two(int(minute % 60));
}

// Only 0 and 1 have words of their own; any other index, a negative one included, gets the dated
// form.
std::string dayLabel(LocalDays day, int index) {
  if (index == 0) return "Today";
  if (index == 1) return "Tomorrow";
  static constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                           "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::chrono::sys_days sys{day.time_since_epoch()};
  const std::chrono::year_month_day ymd{sys};
  const std::chrono::weekday wd{sys};
  return std::string(kWeekdays[wd.c_encoding()]) + ", " + kMonths[unsigned(ymd.month()) - 1] + " " +
         std::to_string(unsigned(ymd.day()));
}

// Rounds up to a whole minute first, then to the next multiple of `step`: 10:31:20 becomes 10:32
// and then 10:35, while an exact 10:35:00 stays as it is.
Instant ceilTo(Instant at, int step) {
  const auto count = std::chrono::ceil<minutes>(at).time_since_epoch().count();
  return Instant{minutes{(count + step - 1) / step * step}};
}

// The gap walk and the busy count rely on this result being sorted and free of overlaps.
std::vector<BusyTime> merged(std::vector<BusyTime> busy) {
  // A period without length would otherwise cut one free slot into two.
  busy.erase(
      std::remove_if(busy.begin(), busy.end(), [](const BusyTime& b) { return b.end <= b.start; }),
      busy.end());
  std::sort(busy.begin(), busy.end(), [](const BusyTime& a, const BusyTime& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
  });
  std::vector<BusyTime> out;
  for (const auto& b : busy) {
    // Touching periods join as well: 9–10 and 10–11 become a single 9–11. Taking the later end
    // matters for nested ones, as 10–11 inside 9–12 must not shorten it.
    if (!out.empty() && b.start <= out.back().end) {
      out.back().end = std::max(out.back().end, b.end);
    } else {
      out.push_back(b);
    }
  }
  return out;
}

struct Candidate {
  std::size_t task;
  double score;
  std::vector<std::string> reasons;
};

// For the reported score only; the ranking compares unrounded values.
double rounded(double score) { return std::round(score * 10) / 10; }

// Rates a task for a slot without the context bonus, which planGaps adds at each pick. A 45-minute
// task in a 90-minute slot gets 20 × 0.5 = 10; a matching time of day adds 25 and priority 3 adds
// 36, making 71.
Candidate score(const PlanTask& t, std::size_t index, const PlannedGap& gap, LocalDays gapDay,
                int dayIndex, const Zone& zone) {
  Candidate c{index, 0, {}};
  const long long effort = t.effort.value_or(kDefaultEffortMinutes);
  // planGaps passes only tasks that fit, so this share stays at or below 1. The max keeps the
  // divisor from being zero.
  c.score += kFillWeight * double(effort) / double(std::max(1, gap.durationMinutes));
  if (t.effort) c.reasons.push_back("Fits the slot (" + formatMinutes(int(effort)) + ")");
  if (t.bestTime) {
    if (*t.bestTime == gap.timeOfDay) {
      c.score += kTimeOfDayMatch;
      std::string when = timeOfDayKey(gap.timeOfDay);
      c.reasons.push_back("Best in the " + when);
    } else {
      c.score += kTimeOfDayMismatch;
    }
  }
  if (t.dueAt) {
    const auto dueDay = std::chrono::floor<days>(zone.toLocal(*t.dueAt));
    // Measured against the start of the slot, not the current time: a task due at 11:00 is already
    // overdue for a slot at 14:00 the same day. The test must precede the same-day test, which
    // would also match.
    if (*t.dueAt < gap.start) {
      c.score += kOverdue;
      c.reasons.emplace_back("Overdue");
    } else if (dueDay == gapDay) {
      c.score += kDueThatDay;
      c.reasons.emplace_back(dayIndex == 0 ? "Due today" : "Due that day");
    } else if (dueDay - gapDay <= days{kDueSoonDays}) {
      // For a slot on Monday, a due day of Thursday still counts and Friday does not.
      c.score += kDueSoon;
      c.reasons.emplace_back("Due soon");
    }
  }
  const int priority = std::clamp(t.priority, 0, 3);
  c.score += kPriorityWeight * priority;
  if (priority == 3) c.reasons.emplace_back("High priority");
  if (priority == 2) c.reasons.emplace_back("Medium priority");
  if (t.isNextAction) {
    c.score += kNextAction;
    c.reasons.emplace_back("Next action");
  }
  return c;
}

// The first context tag `task` shares with a task already proposed for the slot.
std::optional<std::string> sharedContext(const PlanTask& task, const std::set<std::string>& taken) {
  for (const auto& tag : task.contexts) {
    if (taken.count(tag) != 0) return tag;
  }
  return std::nullopt;
}

// Ranks by score, then by earlier due time with dated tasks ahead of undated ones, then by id, so
// the order of the input does not decide between tasks with different ids.
bool better(const Candidate& a, const Candidate& b, const std::vector<PlanTask>& tasks) {
  if (a.score != b.score) return a.score > b.score;
  const auto& ta = tasks[a.task];
  const auto& tb = tasks[b.task];
  if (ta.dueAt != tb.dueAt) {
    if (!ta.dueAt) return false;
    if (!tb.dueAt) return true;
    return *ta.dueAt < *tb.dueAt;
  }
  return ta.id < tb.id;
}

}  // namespace

// The bounds belong to the later part: minute 719 is morning, 720 afternoon and 1020 evening.
TimeOfDay timeOfDayAt(int minuteOfDay) {
  if (minuteOfDay < 12 * 60) return TimeOfDay::Morning;
  if (minuteOfDay < 17 * 60) return TimeOfDay::Afternoon;
  return TimeOfDay::Evening;
}

const char* timeOfDayKey(TimeOfDay t) {
  switch (t) {
    case TimeOfDay::Morning:
      return "morning";
    case TimeOfDay::Afternoon:
      return "afternoon";
    case TimeOfDay::Evening:
      return "evening";
  }
  return "morning";
}

// Compares with the output of timeOfDayKey, case included, so changing a key there also changes
// which stored values are recognised.
std::optional<TimeOfDay> timeOfDayFromKey(const std::optional<std::string>& key) {
  if (!key) return std::nullopt;
  for (const auto t : {TimeOfDay::Morning, TimeOfDay::Afternoon, TimeOfDay::Evening}) {
    if (*key == timeOfDayKey(t)) return t;
  }
  return std::nullopt;
}

std::vector<std::string> tagsFromJson(const std::string& json_text) {
  std::vector<std::string> out;
  // With exceptions turned off, broken text gives a discarded value that is not an array, so it
  // ends in the empty result below.
  const auto parsed = nlohmann::json::parse(json_text, nullptr, false);
  if (!parsed.is_array()) return out;
  for (const auto& tag : parsed) {
    if (tag.is_string()) out.push_back(tag.get<std::string>());
  }
  return out;
}

const char* timeOfDayLabel(TimeOfDay t) {
  switch (t) {
    case TimeOfDay::Morning:
      return "Morning";
    case TimeOfDay::Afternoon:
      return "Afternoon";
    case TimeOfDay::Evening:
      return "Evening";
  }
  return "Morning";
}

// 95 gives "1h 35m", 120 gives "2h" and 0 gives "0m".
std::string formatMinutes(int total) {
  const int h = total / 60;
  const int m = total % 60;
  if (h == 0) return std::to_string(m) + "m";
  if (m == 0) return std::to_string(h) + "h";
  return std::to_string(h) + "h " + std::to_string(m) + "m";
}

std::string slotLabel(const Zone& zone, Instant from, Instant to, Instant now) {
  const LocalDays day = std::chrono::floor<days>(zone.toLocal(from));
  const LocalDays today = std::chrono::floor<days>(zone.toLocal(now));
  return dayLabel(day, int((day - today).count())) + " · " + clock(zone, from, day) + "–" +
         clock(zone, to, day);
}

GapPlan planGaps(const GapPlanInput& input) {
  GapPlan plan;
  const Zone& zone = input.zone;
  const int horizon = std::clamp(input.horizonDays, 1, kMaxHorizonDays);
  const int startMin = std::clamp(input.workdayStartMin, 0, 1440);
  const int endMin = std::clamp(input.workdayEndMin, 0, 1440);
  const int minGap = std::clamp(input.minGapMinutes, 5, 1440);
  const int perGap = std::clamp(input.perGap, 0, kMaxPerGap);
  // A working day whose end is not after its start gives an empty plan; it does not wrap past
  // midnight.
  if (endMin <= startMin) return plan;

  const auto busy = merged(input.busy);
  const LocalDays today = std::chrono::floor<days>(zone.toLocal(input.now));

  std::vector<Window> windows;
  // Skipped weekend days still use up the horizon: seven days from a Friday give five windows,
  // Friday and Monday to Thursday.
  for (int d = 0; d < horizon; ++d) {
    const LocalDays day = today + days{d};
    const std::chrono::weekday wd{std::chrono::sys_days{day.time_since_epoch()}};
    if (!input.includeWeekends && (wd == std::chrono::Saturday || wd == std::chrono::Sunday)) {
      continue;
    }
    const LocalTime midnight{day.time_since_epoch()};
    // Both ends are converted from local time separately, so the wall-clock hours hold on a day
    // when the zone's offset changes.
    Window w{zone.toInstant(midnight + minutes{startMin}),
             zone.toInstant(midnight + minutes{endMin}), day, d};
    windows.push_back(w);
  }

  // A set of indices, because one long busy period can reach into several windows and must count
  // once.
  std::set<std::size_t> busyInWindows;
  const Instant earliest = ceilTo(input.now, kRoundToMinutes);
  for (const auto& w : windows) {
    for (std::size_t i = 0; i < busy.size(); ++i) {
      // A period that merely touches a window's edge does not count. One that is already over
      // today does, since the test ignores the current time.
      if (busy[i].start < w.end && busy[i].end > w.start) busyInWindows.insert(i);
    }
    // Cuts off the part of today that has passed. If the whole window has passed, the cursor lies
    // beyond its end and no gap is added.
    Instant cursor = std::max(w.start, earliest);
    const auto addGap = [&](Instant from, Instant to) {
      const auto length = std::chrono::floor<minutes>(to - from).count();
      if (length < minGap) return;
      PlannedGap gap;
      gap.start = from;
      gap.end = to;
      gap.durationMinutes = int(length);
      const auto minute =
          std::chrono::floor<minutes>(zone.toLocal(from) - LocalTime{w.day.time_since_epoch()})
              .count();
      // The start alone decides, so a slot from 11:30 to 15:00 counts as morning.
      gap.timeOfDay = timeOfDayAt(int(minute));
      gap.label = dayLabel(w.day, w.dayIndex) + " · " + clock(zone, from, w.day) + "–" +
                  clock(zone, to, w.day);
      plan.gaps.push_back(std::move(gap));
    };
    // Everything in the window before the cursor is either busy or already handed to addGap. With
    // a window of 9–18 and busy times 10–11 and 13–14, the gaps are 9–10, 11–13 and, after the
    // loop, 14–18.
    for (const auto& b : busy) {
      if (b.end <= cursor) continue;
      if (b.start >= w.end) break;
      if (b.start > cursor) addGap(cursor, b.start);
      cursor = std::max(cursor, b.end);
      if (cursor >= w.end) break;
    }
    if (cursor < w.end) addGap(cursor, w.end);
  }
  plan.busyCount = int(busyInWindows.size());

  std::vector<bool> used(input.tasks.size(), false);
  for (auto& gap : plan.gaps) {
    // Counts every gap kept, whether or not a task is proposed for it.
    plan.freeMinutes += gap.durationMinutes;
    const auto gapDay = std::chrono::floor<days>(zone.toLocal(gap.start));
    const int dayIndex = int((gapDay - today).count());
    std::vector<Candidate> pool;
    for (std::size_t i = 0; i < input.tasks.size(); ++i) {
      const auto& t = input.tasks[i];
      if (used[i]) continue;
      // A task without an effort needs at least the default 30 minutes of room.
      if (t.effort.value_or(kDefaultEffortMinutes) > gap.durationMinutes) continue;
      if (t.hiddenUntil && *t.hiddenUntil > gap.start) continue;
      pool.push_back(score(t, i, gap, gapDay, dayIndex, zone));
    }
    std::set<std::string> contexts;
    while (int(gap.tasks.size()) < perGap && !pool.empty()) {
      // The context bonus depends on what the slot already holds, so each pick re-ranks.
      std::size_t best = 0;
      std::optional<std::string> bestShared;
      Candidate bestScored{};
      for (std::size_t i = 0; i < pool.size(); ++i) {
        // A copy, so that the context bonus is added afresh in each round and does not pile up in
        // the pool.
        Candidate c = pool[i];
        const auto shared = sharedContext(input.tasks[c.task], contexts);
        if (shared) c.score += kSameContext;
        if (i == 0 || better(c, bestScored, input.tasks)) {
          best = i;
          bestScored = c;
          bestShared = shared;
        }
      }
      if (bestShared) bestScored.reasons.push_back("Same context: " + *bestShared);
      const auto& picked = input.tasks[bestScored.task];
      contexts.insert(picked.contexts.begin(), picked.contexts.end());
      used[bestScored.task] = true;
      gap.tasks.push_back({bestScored.task, rounded(bestScored.score), bestScored.reasons});
      // `best` is a position in the pool, whereas the candidate's `task` is an index into the
      // input tasks; the two differ as soon as a task has been filtered out or picked.
      pool.erase(pool.begin() + std::ptrdiff_t(best));
    }
    if (!gap.tasks.empty()) ++plan.filledGaps;
  }
  return plan;
}

}  // namespace tuvo::domain
