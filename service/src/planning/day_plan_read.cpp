/*
 * Gathers what a day plan needs, hands it to domain::planDay and returns the plan with the tasks
 * it was drawn from. One database read supplies settings, open tasks, task types and the last
 * shutdown; the calendar feed is asked separately. A single loop then routes each task: a
 * scheduled one becomes a fixed entry, an unscheduled one in a bucket becomes a candidate to
 * place, and bucketed tasks of both kinds are listed in the view. The caller's `now` serves the
 * buckets, the feed window and the planner, so they agree on the moment.
 */
#include "planning/day_plan_read.hpp"

#include <algorithm>
#include <map>

#include "calendar/calendar_reads.hpp"
#include "calendar/feed_service.hpp"
#include "domain/dashboard.hpp"
#include "domain/gap_plan.hpp"
#include "domain/smart_filter.hpp"
#include "reads/dashboard.hpp"
#include "store/calendar.hpp"
#include "store/database.hpp"
#include "store/shutdowns.hpp"
#include "store/task_types.hpp"

namespace tuvo::planning {

namespace {

using domain::Instant;
using std::chrono::days;

std::optional<Instant> instant_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return domain::parseInstant(*text);
}

std::vector<std::string> lower_tags(const std::string& json_text) {
  auto tags = domain::tagsFromJson(json_text);
  for (auto& tag : tags) tag = domain::lowerAscii(tag);
  return tags;
}

// An empty filter accepts every task. Otherwise one shared tag is enough: wanted {"Home"} accepts
// a task tagged "home" and "phone".
bool has_context(const store::TaskRow& task, const std::vector<std::string>& wanted) {
  if (wanted.empty()) return true;
  const auto tags = lower_tags(task.context_tags);
  return std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
    return std::find(tags.begin(), tags.end(), domain::lowerAscii(w)) != tags.end();
  });
}

struct Seen {
  store::CalendarPrefsRow prefs;
  std::vector<store::TaskRead> tasks;
  std::vector<store::TaskTypeRow> types;
  std::optional<store::ShutdownRow> last_shutdown;
};

}  // namespace

DayPlanView read_day_plan(api::Deps& deps, const std::string& user_id,
                          const PlanDayOptions& options, const domain::Zone& zone, Instant now) {
  const Seen seen = deps.db.read([&](soci::session& sql) {
    return Seen{store::calendar_prefs(sql, user_id), store::open_tasks_of_owner(sql, user_id),
                store::task_types_of_owner(sql, user_id), store::latest_shutdown(sql, user_id)};
  });
  // Asked once the database read has returned, so waiting for the feed does not prolong that read.
  const calendar::FeedState feed = deps.feeds.current(user_id, calendar::kFirstFeedWait);

  DayPlanView view;
  if (seen.last_shutdown && seen.last_shutdown->handoff && !seen.last_shutdown->handoff->empty()) {
    view.handoff = seen.last_shutdown->handoff;
  }

  domain::DayPlanInput input;
  input.now = now;
  input.zone = zone;
  input.horizonDays = options.horizon_days;
  input.includeWeekends = options.include_weekends;
  input.workdayStartMin = options.workday_start_min.value_or(seen.prefs.workday_start_min);
  input.workdayEndMin = options.workday_end_min.value_or(seen.prefs.workday_end_min);
  if (feed.feed) {
    // The window reaches one day past the horizon, and starts a day before `now`. A horizon of 1,
    // or of 0 after clamping, expands events from now - 1 day to now + 2 days. Only this window is
    // clamped here; planDay receives the horizon as given.
    const Instant to = now + days{std::clamp(options.horizon_days, 1, domain::kMaxHorizonDays) + 1};
    for (const auto& o : feed.feed->expand(now - days{1}, to, zone)) {
      if (o.busy) input.busy.push_back({o.start, o.end});
    }
  }

  std::map<std::string, std::optional<std::string>> type_best_time;
  for (const auto& t : seen.types) type_best_time[t.name] = t.best_time;

  // The same buckets as the dashboard and the filter pages; a task goes to the first it is in.
  const auto buckets = domain::dashboardBuckets(zone, now);
  for (const auto& read : seen.tasks) {
    const auto& task = read.task;
    const auto start = instant_of(task.start_at);
    const bool scheduled = start && domain::isScheduledFrom(zone, now, *start);
    // Recorded before the context filter below, because a scheduled task takes up its time
    // whatever contexts were asked for.
    if (scheduled) {
      input.scheduled.push_back({task.id, task.title, *start, task.effort});
    }
    if (!has_context(task, options.contexts)) continue;
    const auto facts = reads::task_facts(task);
    domain::CandidateKind kind;
    if (domain::matchesFilter(buckets.overdue, facts)) {
      kind = domain::CandidateKind::Overdue;
      view.candidates.overdue.push_back(read);
    } else if (domain::matchesFilter(buckets.today, facts)) {
      kind = domain::CandidateKind::DueToday;
      view.candidates.today.push_back(read);
    } else if (domain::matchesFilter(buckets.next, facts)) {
      kind = domain::CandidateKind::NextAction;
      view.candidates.next_actions.push_back(read);
    } else {
      continue;
    }
    // A scheduled task stays listed in its bucket above but is not offered to the planner, which
    // would otherwise place it a second time.
    if (scheduled) continue;
    domain::DayPlanCandidate c;
    c.id = task.id;
    c.title = task.title;
    c.kind = kind;
    // Zero or negative effort is passed on as no effort at all.
    if (task.effort && *task.effort > 0) c.effort = task.effort;
    c.priority = task.priority;
    c.dueAt = facts.dueAt;
    c.hiddenUntil = facts.hideUntil;
    c.bestTime = domain::timeOfDayFromKey(task.best_time);
    // The task's own best time wins; its type's is looked up by name only when the task gives none
    // that can be read.
    if (!c.bestTime && task.task_type) {
      if (const auto it = type_best_time.find(*task.task_type); it != type_best_time.end()) {
        c.bestTime = domain::timeOfDayFromKey(it->second);
      }
    }
    input.candidates.push_back(std::move(c));
  }
  // Earliest due first in the dated groups, like the filter pages.
  const auto by_due = [](const store::TaskRead& a, const store::TaskRead& b) {
    return a.task.due_at < b.task.due_at;
  };
  // Stable, so tasks due at the same time keep the order in which they were read.
  std::stable_sort(view.candidates.overdue.begin(), view.candidates.overdue.end(), by_due);
  std::stable_sort(view.candidates.today.begin(), view.candidates.today.end(), by_due);

  view.plan = domain::planDay(input);
  return view;
}

}  // namespace tuvo::planning
