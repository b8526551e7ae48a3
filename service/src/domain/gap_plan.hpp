// The gap planner: the open slots of the person's working day over the next days (the working
// window minus busy time: feed events and scheduled tasks), and for each slot the open tasks that
// fit it — by length, preferred time of day and context — each task proposed at most once.
//
// Deterministic: the same input always gives the same plan (ties break on the task id).
#pragma once

#include "domain/instant.hpp"
#include "domain/zone.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tuvo::domain {

enum class TimeOfDay { Morning, Afternoon, Evening };

// Morning before 12:00, afternoon before 17:00, evening after.
TimeOfDay timeOfDayAt(int minuteOfDay);
const char* timeOfDayKey(TimeOfDay t);  // "morning", ...
// The stored key back ("morning", ...); none for none or anything else.
std::optional<TimeOfDay> timeOfDayFromKey(const std::optional<std::string>& key);
// The text entries of a stored JSON array of tags (anything else in it, or a broken text: none).
std::vector<std::string> tagsFromJson(const std::string& json_text);
const char* timeOfDayLabel(TimeOfDay t);  // "Morning", ...

struct BusyTime {
  Instant start;
  Instant end;
};

// What the planner needs of an open, unscheduled task.
struct PlanTask {
  std::string id;
  std::string title;
  std::optional<long long> effort;  // minutes; none: counted as 30
  int priority = 0;                 // 0–3
  std::optional<Instant> dueAt;
  std::optional<Instant> hiddenUntil;  // deferred: not proposed for a slot before this
  std::optional<TimeOfDay> bestTime;   // the task's own, else its type's
  std::optional<std::string> type;
  std::vector<std::string> contexts;  // context tags ("@phone")
  bool isNextAction = false;
};

struct GapPlanInput {
  Instant now;
  Zone zone = Zone::utc();
  int horizonDays = 7;
  bool includeWeekends = false;
  int workdayStartMin = 540;
  int workdayEndMin = 1080;
  int minGapMinutes = 15;
  int perGap = 3;
  std::vector<BusyTime> busy;
  std::vector<PlanTask> tasks;
};

struct Proposal {
  std::size_t task;  // index into GapPlanInput::tasks
  double score = 0;
  std::vector<std::string> reasons;
};

struct PlannedGap {
  Instant start;
  Instant end;
  int durationMinutes = 0;
  TimeOfDay timeOfDay = TimeOfDay::Morning;
  std::string label;  // "Today · 10:30–12:00", "Tomorrow · 09:00–10:00", "Wed, Mar 6 · 14:00–15:30"
  std::vector<Proposal> tasks;
};

struct GapPlan {
  std::vector<PlannedGap> gaps;
  int freeMinutes = 0;
  int busyCount = 0;  // merged busy periods that fall into the working windows
  int filledGaps = 0;
};

// Limits the planner keeps to, whatever it is asked.
inline constexpr int kMaxHorizonDays = 31;
inline constexpr int kMaxPerGap = 10;
inline constexpr int kDefaultEffortMinutes = 30;

GapPlan planGaps(const GapPlanInput& input);

// The label of a slot from `from` to `to` on the local day of `from`, as the gaps carry it
// ("Today · 10:30–11:15"), counted from the local day of `now`.
std::string slotLabel(const Zone& zone, Instant from, Instant to, Instant now);

// "45m", "2h", "1h 35m".
std::string formatMinutes(int minutes);

}  // namespace tuvo::domain
