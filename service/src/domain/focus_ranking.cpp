/*
 * Scores tasks from their facts and returns them best first, each with the written reasons behind
 * its points. rankQueue and recommend share one path: eligible picks indices into the caller's
 * task vector, score turns each index into a RankedTask, sortRanked orders them, and the cut to
 * size comes last. An index must keep pointing into that same vector, because sortRanked reads its
 * tie-breakers there. parseContexts yields the lower-case "@" form that contextsOf gives for tags,
 * so recommend can compare the two as plain strings. Nothing is kept between calls; the current
 * time comes in as now.
 */
#include "domain/focus_ranking.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_set>

namespace tuvo::domain {

namespace {

constexpr double kContextPoints = 4;
constexpr std::string_view kAnyContext = "Any context";

using std::chrono::days;
using std::chrono::floor;

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast is needed because std::tolower is undefined for negative values, which a plain char
  // can hold for bytes outside ASCII.
  for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string plural(long long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The task's "@" contexts, in lower case.
std::vector<std::string> contextsOf(const FocusFacts& task) {
  std::vector<std::string> out;
  for (const auto& tag : task.contextTags) {
    if (!tag.empty() && tag.front() == '@') out.push_back(lower(tag));
  }
  return out;
}

bool isWaiting(const FocusFacts& task) {
  const auto contexts = contextsOf(task);
  return std::find(contexts.begin(), contexts.end(), "@waiting") != contexts.end();
}

// Evening wraps around midnight: hours 17 to 23 and 0 to 4 both land there, so 03:00 is "evening"
// and 05:00 is "morning".
std::string_view timeOfDay(int hour) {
  if (hour >= 5 && hour < 12) return "morning";
  if (hour >= 12 && hour < 17) return "afternoon";
  return "evening";
}

// The calendar days from today to the local day of `at` (negative in the past).
long long dayDistance(const Zone& zone, LocalDays today, Instant at) {
  // Both sides are cut to local midnight before subtracting, so clock time does not count: at
  // 23:50, something at 00:10 the next day is 1 day away, not 0.
  return (floor<days>(zone.toLocal(at)) - today).count();
}

// The rules are independent and add up, and reasons keep the order of the checks below. A
// high-priority task due tomorrow with a 10-minute estimate gets 35 + 40 + 6 = 81. The total can
// be negative, as a later start date takes 25 away.
RankedTask score(const FocusFacts& task, std::size_t index, const Zone& zone, Instant now) {
  RankedTask out;
  out.index = index;
  const LocalTime local_now = zone.toLocal(now);
  const LocalDays today = floor<days>(local_now);
  const auto add = [&](double points, std::string reason) {
    out.score += points;
    out.reasons.push_back(std::move(reason));
  };

  if (task.dueAt) {
    const long long d = dayDistance(zone, today, *task.dueAt);
    if (d < 0) {
      // Only the points stop growing at 10 days: 3 days late gives 72, and 25 days late gives 100
      // while the reason still says 25 days.
      add(60 + 4 * std::min<long long>(-d, 10), "Overdue by " + plural(-d, "day", "days"));
    } else if (d == 0) {
      add(55, "Due today");
    } else if (d == 1) {
      add(35, "Due tomorrow");
    } else if (d <= 7) {
      // Falls from 24 points at 2 days to 9 at 7 days; a due date further out adds neither points
      // nor a reason.
      add(30 - 3 * double(d), "Due in " + std::to_string(d) + " days");
    }
  }
  switch (task.priority) {
    case 3:
      add(40, "High priority");
      break;
    case 2:
      add(25, "Medium priority");
      break;
    case 1:
      add(10, "Low priority");
      break;
    default:
      break;
  }
  if (task.isNextAction) add(30, "Next action");
  if (task.startAt) {
    const long long d = dayDistance(zone, today, *task.startAt);
    if (d < 0) add(8, "Start date passed");
    if (d == 0) add(15, "Starts today");
    if (d > 0) add(-25, "Scheduled for later");
  }
  if (task.effort && *task.effort > 0 && *task.effort <= 15) add(6, "Quick win");
  if (task.bestTime) {
    // The time since local midnight gives an hour from 0 to 23 in the reader's zone, which is what
    // timeOfDay expects.
    const auto hour = std::chrono::hh_mm_ss{local_now - today}.hours().count();
    if (*task.bestTime == timeOfDay(int(hour))) add(5, "Suits the " + *task.bestTime);
  }
  // Whole elapsed days, then whole weeks: 13 days is 1 week and adds nothing, 14 days is 2 weeks
  // and adds 2 points. As with overdue days, the reason shows the full count beyond the limit of
  // 10.
  const long long weeks = floor<days>(now - task.createdAt).count() / 7;
  if (weeks >= 2)
    add(double(std::min<long long>(weeks, 10)), "Open " + std::to_string(weeks) + " weeks");
  return out;
}

// The order of the queue: score, then due (none last), priority, position, age and id.
void sortRanked(std::vector<RankedTask>& ranked, const std::vector<FocusFacts>& tasks) {
  std::sort(ranked.begin(), ranked.end(), [&](const RankedTask& a, const RankedTask& b) {
    // Comparing doubles exactly works here because every rule adds a whole number, so equal sums
    // are equal bit for bit. Each key below decides only when the two values differ, which keeps
    // this a valid strict ordering for std::sort.
    if (a.score != b.score) return a.score > b.score;
    const auto& ta = tasks[a.index];
    const auto& tb = tasks[b.index];
    if (ta.dueAt != tb.dueAt) {
      // When just one of the two has a due date, that one goes first.
      if (!ta.dueAt || !tb.dueAt) return ta.dueAt.has_value();
      return *ta.dueAt < *tb.dueAt;
    }
    if (ta.priority != tb.priority) return ta.priority > tb.priority;
    if (ta.position != tb.position) return ta.position < tb.position;
    if (ta.createdAt != tb.createdAt) return ta.createdAt < tb.createdAt;
    return ta.id < tb.id;
  });
}

// The tasks that count, blocked ones left out and counted.
struct Eligible {
  std::vector<std::size_t> indices;
  long long blocked = 0;
};

Eligible eligible(const std::vector<FocusFacts>& tasks, const std::set<std::string>& visibleLists,
                  Instant now) {
  // A first pass over all tasks, since a subtask may come after its parent in the vector. The
  // views point into the strings of tasks, which outlive this set. Any uncompleted subtask is
  // enough to leave its parent out, even one that is itself deferred or blocked.
  std::unordered_set<std::string_view> with_open_subtasks;
  for (const auto& t : tasks) {
    if (!t.completed && t.parentId) with_open_subtasks.insert(*t.parentId);
  }
  Eligible out;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const auto& t = tasks[i];
    // A task whose hideUntil equals now is already back in.
    if (t.completed || (t.hideUntil && *t.hideUntil > now)) continue;
    if (t.listId && !visibleLists.count(*t.listId)) continue;
    if (isWaiting(t) || with_open_subtasks.count(t.id)) continue;
    // Checked last, so the count covers only tasks that would be in the queue if nothing blocked
    // them.
    if (t.blocked) {
      ++out.blocked;
      continue;
    }
    out.indices.push_back(i);
  }
  return out;
}

bool setAside(const DashboardList& list) {
  if (list.archived) return true;
  // The status matters for projects only; a plain list is set aside by archiving alone.
  if (!list.isProject) return false;
  return list.projectStatus == "on_hold" || list.projectStatus == "someday" ||
         list.projectStatus == "done";
}

}  // namespace

std::set<std::string> focusListIds(const std::vector<DashboardList>& lists,
                                   const std::set<std::string>& hiddenWorkspaces,
                                   const std::optional<std::string>& personalWorkspaceId) {
  // Keys are views into the ids in lists, so lists must stay unchanged while the map is used. With
  // duplicate ids, emplace keeps the first.
  std::map<std::string_view, const DashboardList*> by_id;
  for (const auto& l : lists) by_id.emplace(l.id, &l);
  std::set<std::string> out;
  for (const auto& id : visibleListIds(lists, hiddenWorkspaces, personalWorkspaceId)) {
    const auto found = by_id.find(id);
    if (found == by_id.end()) continue;
    // Walk up to the top-level list; a stored cycle ends the walk after as many steps as lists.
    bool counts = true;
    const DashboardList* at = found->second;
    for (std::size_t steps = 0; at && steps <= lists.size(); ++steps) {
      if (setAside(*at)) {
        counts = false;
        break;
      }
      // A parent id that matches no list ends the walk as if this list were at the top level.
      const auto parent = at->parentId ? by_id.find(*at->parentId) : by_id.end();
      at = parent == by_id.end() ? nullptr : parent->second;
    }
    if (counts) out.insert(id);
  }
  return out;
}

FocusQueue rankQueue(const std::vector<FocusFacts>& tasks,
                     const std::set<std::string>& visibleLists, const Zone& zone, Instant now,
                     std::size_t limit) {
  const Eligible e = eligible(tasks, visibleLists, now);
  FocusQueue out;
  out.blockedCount = e.blocked;
  out.tasks.reserve(e.indices.size());
  for (const auto i : e.indices) out.tasks.push_back(score(tasks[i], i, zone, now));
  sortRanked(out.tasks, tasks);
  // Cut only after sorting, so the tasks dropped are the lowest ranked. blockedCount is not
  // affected by the limit.
  if (out.tasks.size() > limit) out.tasks.resize(limit);
  return out;
}

std::vector<std::string> parseContexts(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The test is <= so that the part after a trailing comma, or an empty text, is still visited as
  // an empty part; substr accepts a start equal to the size. After the last part, start is size +
  // 1 and the loop ends.
  while (start <= text.size()) {
    const auto comma = std::min(text.find(',', start), text.size());
    std::string_view part = text.substr(start, comma - start);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) {
      part.remove_prefix(1);
    }
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) {
      part.remove_suffix(1);
    }
    if (!part.empty() && part != "@") {
      std::string context = lower(part);
      if (context.front() != '@') context.insert(context.begin(), '@');
      // A linear search keeps the given order: "Home, @Work,,home" becomes "@home", "@work".
      if (std::find(out.begin(), out.end(), context) == out.end()) out.push_back(context);
    }
    start = comma + 1;
  }
  return out;
}

Recommendation recommend(const std::vector<FocusFacts>& tasks,
                         const std::set<std::string>& visibleLists, const Moment& moment,
                         const Zone& zone, Instant now) {
  Recommendation out;
  // Only the indices are used, so blocked tasks are left out without being reported here.
  for (const auto i : eligible(tasks, visibleLists, now).indices) {
    const auto& t = tasks[i];
    std::vector<std::string> fit;
    if (moment.minutes) {
      // Time is tested before contexts, so a task failing both is counted once, under
      // excludedByTime. A missing or non-positive estimate counts as not fitting.
      if (!t.effort || *t.effort <= 0 || *t.effort > *moment.minutes) {
        ++out.excludedByTime;
        continue;
      }
      fit.push_back("Fits in " + std::to_string(*moment.minutes) + " min");
    }
    if (!moment.contexts.empty()) {
      const auto own = contextsOf(t);
      // Searches in the order of the moment's contexts, so the reason names the first requested
      // context the task carries. The moment's contexts must already be normalised, or they would
      // not equal the lower-case tags.
      const auto match = std::find_first_of(moment.contexts.begin(), moment.contexts.end(),
                                            own.begin(), own.end());
      if (!own.empty() && match == moment.contexts.end()) {
        ++out.excludedByContext;
        continue;
      }
      // match is dereferenced only when the task has contexts of its own; the check above has then
      // ruled out the end iterator.
      fit.push_back(own.empty() ? std::string(kAnyContext) : "Fits " + *match);
    }
    RankedTask ranked = score(t, i, zone, now);
    // A task made for the context outranks one that can be done anywhere.
    if (!moment.contexts.empty() && fit.back() != kAnyContext) ranked.score += kContextPoints;
    // The fit reasons go ahead of the scoring reasons, time first and then context.
    ranked.reasons.insert(ranked.reasons.begin(), fit.begin(), fit.end());
    out.tasks.push_back(std::move(ranked));
  }
  sortRanked(out.tasks, tasks);
  if (out.tasks.size() > kRecommendationSize) out.tasks.resize(kRecommendationSize);
  return out;
}

}  // namespace tuvo::domain
