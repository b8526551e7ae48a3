// The next-actions queue: which open tasks are worth doing now, ranked by a score that adds up
// plain reasons, each shown to the person ("Overdue by 2 days", "High priority", ...).
//
// Points, in the reader's time zone (calendar days, so a date-only due of 23:59 is that day):
//   overdue                 60, plus 4 a day up to 10 days        "Overdue by {n} day(s)"
//   due today               55                                    "Due today"
//   due tomorrow            35                                    "Due tomorrow"
//   due in 2 to 7 days      30 − 3 a day                          "Due in {n} days"
//   priority high/med/low   40 / 25 / 10                          "High priority", ...
//   flagged next action     30                                    "Next action"
//   start today             15                                    "Starts today"
//   start day passed         8                                    "Start date passed"
//   start after today      −25                                    "Scheduled for later"
//   estimate ≤ 15 minutes    6                                    "Quick win"
//   best time is now         5                                    "Suits the {morning}"
//   open two weeks or more   1 a week up to 10                    "Open {n} weeks"
// Ties go to the earlier due date (none last), the higher priority, the position, the older
// task and last the id, so the same tasks always rank the same way.
//
// Left out of the queue: completed and deferred tasks, tasks outside the visible lists, tasks
// parked with others ("@waiting"), tasks whose open subtasks stand in for them, and blocked
// tasks (counted). The recommender narrows the queue to a time budget (a task fits when its
// estimate is known and no longer) and to contexts (a task fits when it carries one of them, which
// adds 4 points, or no "@" context at all); each fit is a reason of its own ("Fits in 30 min",
// "Fits @home", "Any context").
#pragma once

#include "domain/dashboard.hpp"
#include "domain/instant.hpp"
#include "domain/zone.hpp"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

// Tasks the queue answers when the reader gives no limit, and at most.
inline constexpr std::size_t kDefaultQueueLimit = 100;
inline constexpr std::size_t kMaxQueueLimit = 500;
// Tasks a recommendation proposes.
inline constexpr std::size_t kRecommendationSize = 10;

// The lists whose tasks the queue considers: those outside the hidden workspaces, not archived,
// not projects on hold, for someday or done, nor inside any of these.
std::set<std::string> focusListIds(const std::vector<DashboardList>& lists,
                                   const std::set<std::string>& hiddenWorkspaces,
                                   const std::optional<std::string>& personalWorkspaceId);

// What ranking looks at of one task.
struct FocusFacts {
  std::string id;
  std::optional<std::string> listId;
  std::optional<std::string> parentId;
  int priority = 0;
  std::optional<Instant> dueAt;
  std::optional<Instant> startAt;
  std::optional<Instant> hideUntil;
  bool completed = false;
  bool isNextAction = false;
  std::optional<long long> effort;
  std::vector<std::string> contextTags;
  // "morning", "afternoon" or "evening" (the task's own, else its type's); nothing for any time.
  std::optional<std::string> bestTime;
  Instant createdAt;
  double position = 0;
  bool blocked = false;  // an unfinished task it depends on
};

struct RankedTask {
  std::size_t index = 0;  // into the facts given
  double score = 0;
  std::vector<std::string> reasons;
};

struct FocusQueue {
  std::vector<RankedTask> tasks;  // best first
  long long blockedCount = 0;
};

// The queue over `tasks`: those that count (see above; `visibleLists` are the lists whose tasks
// count, tasks in no list always do), ranked, at most `limit`.
FocusQueue rankQueue(const std::vector<FocusFacts>& tasks,
                     const std::set<std::string>& visibleLists, const Zone& zone, Instant now,
                     std::size_t limit);

// The moment the person describes: minutes available (nothing for any time) and contexts.
struct Moment {
  std::optional<long long> minutes;
  std::vector<std::string> contexts;  // normalised by parseContexts
};

// The `contexts` query value: split on ",", trimmed, empty parts dropped, lower case, each with
// a leading "@" (added when missing), duplicates dropped, in the order given.
std::vector<std::string> parseContexts(std::string_view text);

struct Recommendation {
  std::vector<RankedTask> tasks;  // best first, at most kRecommendationSize
  long long excludedByTime = 0;
  long long excludedByContext = 0;  // fitting the time, but not the contexts
};
Recommendation recommend(const std::vector<FocusFacts>& tasks,
                         const std::set<std::string>& visibleLists, const Moment& moment,
                         const Zone& zone, Instant now);

}  // namespace tuvo::domain
