/*
 * Builds the calendar's JSON answers from database rows and the user's feed. The feed comes from
 * the feed service as a state that may hold a parsed feed, an error, both or neither, and the
 * readers carry on without a feed. The gap plan is the largest piece: it turns feed events and
 * already scheduled tasks into busy time, offers the remaining open tasks to the planner, and
 * joins the planner's proposals back to the stored tasks by index.
 */
#include "calendar/calendar_reads.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "api_core/json_writer.hpp"
#include "calendar/feed_service.hpp"
#include "domain/gap_plan.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "store/task_types.hpp"
#include "util/crypto.hpp"
#include "util/secret_box.hpp"

namespace tuvo::calendar {

namespace {

using domain::Instant;
using std::chrono::days;
using std::chrono::minutes;

// Derived from the occurrence key alone, so the same occurrence keeps its id from one read to the
// next. The first 32 hex digits keep 128 bits of the digest.
std::string link_id(const std::string& occurrence_key) {
  return "feed:" + sha256_hex(occurrence_key).substr(0, 32);
}

// Writes the task with the shared writer and parses the result back, so a proposed task carries
// the fields write_task gives it, plus the three added here. A task without a known list gets a
// null listName.
nlohmann::json focus_task(const store::TaskRead& task, const std::optional<std::string>& list_name,
                          const domain::Proposal& proposal) {
  api::JsonWriter writer;
  api::write_task(writer, task);
  auto record = nlohmann::json::parse(writer.take());
  record["listName"] = list_name ? nlohmann::json(*list_name) : nlohmann::json(nullptr);
  record["reasons"] = proposal.reasons;
  record["score"] = proposal.score;
  return record;
}

// The order of the tests matters: an error without a feed means nothing could be read, whereas an
// error beside a feed means an older copy is in use. An empty result stands for nothing to report.
std::string feed_note(const FeedState& state) {
  if (!state.configured) return {};
  if (!state.feed && state.error) {
    return "Couldn't read your calendar feed: " + *state.error +
           " These slots don't account for its events.";
  }
  if (!state.feed) {
    return "Your calendar feed is still loading — these slots may not include its events yet.";
  }
  if (state.error) {
    return "Your calendar feed couldn't be refreshed (" + *state.error +
           ") — these slots use the last copy Tuvo read.";
  }
  return {};
}

}  // namespace

nlohmann::json events_in_window(api::Deps& deps, const std::string& user_id, Instant from,
                                Instant to, const domain::Zone& zone) {
  nlohmann::json events = nlohmann::json::array();
  // May block for up to kFirstFeedWait when there is neither a copy nor an error yet. If there is
  // still no feed afterwards, the answer is an empty event list rather than a failure.
  const FeedState state = deps.feeds.current(user_id, kFirstFeedWait);
  if (state.feed) {
    const auto& feed = *state.feed;
    const nlohmann::json color =
        feed.color() ? nlohmann::json(*feed.color()) : nlohmann::json(nullptr);
    for (const auto& o : feed.expand(from, to, zone)) {
      events.push_back({{"linkId", link_id(o.key)},
                        {"title", o.title},
                        {"calendarName", feed.name()},
                        {"color", color},
                        {"start", domain::formatInstant(o.start)},
                        {"end", domain::formatInstant(o.end)},
                        {"allDay", o.all_day}});
    }
  }
  return {{"events", std::move(events)}};
}

nlohmann::json prefs_record(api::Deps& deps, const store::CalendarPrefsRow& row) {
  std::optional<std::string> url;
  // Opening the sealed address can yield nothing. hasFeed is therefore taken from the stored
  // column, so such a row reports a null address but hasFeed true.
  if (row.feed_url_sealed) url = deps.secrets.open(*row.feed_url_sealed);
  return {{"calendarFeedUrl", url ? nlohmann::json(*url) : nlohmann::json(nullptr)},
          {"workdayStartMin", row.workday_start_min},
          {"workdayEndMin", row.workday_end_min},
          {"tzOffsetMinutes", row.tz_offset_minutes},
          {"hasFeed", row.feed_url_sealed.has_value()}};
}

nlohmann::json gap_plan(api::Deps& deps, const std::string& user_id, const PlanOptions& options,
                        const domain::Zone& zone, Instant now) {
  struct Seen {
    store::CalendarPrefsRow prefs;
    std::vector<store::TaskRead> tasks;
    std::vector<store::TaskTypeRow> types;
    std::vector<store::ListRow> lists;
  };
  // Rows are copied out into one struct that lives to the end of the function; the pointers in
  // lists and candidates below refer into its vectors.
  const auto seen = deps.db.read([&](soci::session& sql) {
    return Seen{store::calendar_prefs(sql, user_id), store::open_tasks_of_owner(sql, user_id),
                store::task_types_of_owner(sql, user_id), store::lists_of_owner(sql, user_id)};
  });
  // Kept outside the read above because it does its own database reads and may wait for a first
  // fetch.
  const FeedState feed = deps.feeds.current(user_id, kFirstFeedWait);

  domain::GapPlanInput input;
  input.now = now;
  input.zone = zone;
  input.horizonDays = options.horizon_days;
  input.includeWeekends = options.include_weekends;
  input.workdayStartMin = seen.prefs.workday_start_min;
  input.workdayEndMin = seen.prefs.workday_end_min;
  input.minGapMinutes = options.min_gap_minutes;
  input.perGap = options.per_gap;

  if (feed.feed) {
    // The window reaches a day beyond the horizon on each side. A horizon of 7 expands from one
    // day ago to 8 days ahead; a horizon of 0 is clamped to 1 and ends 2 days ahead.
    const Instant from = now - days{1};
    const Instant to = now + days{std::clamp(options.horizon_days, 1, domain::kMaxHorizonDays) + 1};
    for (const auto& o : feed.feed->expand(from, to, zone)) {
      if (o.busy) input.busy.push_back({o.start, o.end});
    }
  }

  std::map<std::string, std::optional<std::string>> type_best_time;
  for (const auto& t : seen.types) type_best_time[t.name] = t.best_time;
  std::unordered_map<std::string, const store::ListRow*> lists;
  for (const auto& l : seen.lists) lists[l.id] = &l;

  // Runs parallel to input.tasks: entry i is the stored row behind planner task i. Both must be
  // appended together, or proposals would show the wrong task.
  std::vector<const store::TaskRead*> candidates;
  for (const auto& read : seen.tasks) {
    const auto& t = read.task;
    // A task that already has a start takes up time instead of being proposed. One starting at
    // 09:00 with effort 45 blocks 09:00 to 09:45; a missing, zero or negative effort uses the
    // default length. If the start can't be parsed the task blocks nothing, and it is still not
    // proposed.
    if (t.start_at) {
      if (const auto start = domain::parseInstant(*t.start_at)) {
        const long long effort = std::max<long long>(t.effort.value_or(0), 0);
        const auto length = minutes{effort > 0 ? effort : domain::kDefaultEffortMinutes};
        input.busy.push_back({*start, *start + length});
      }
      continue;
    }
    // A list id with no matching row leaves this null, and the task is then treated like one
    // without a list: it stays a candidate.
    const store::ListRow* list = nullptr;
    if (t.list_id) {
      const auto it = lists.find(*t.list_id);
      if (it != lists.end()) list = it->second;
    }
    if (list && (list->archived || (list->workspace_id &&
                                    options.hidden_workspaces.count(*list->workspace_id) != 0))) {
      continue;
    }
    domain::PlanTask p;
    p.id = t.id;
    p.title = t.title;
    if (t.effort && *t.effort > 0) p.effort = *t.effort;
    p.priority = t.priority;
    if (t.due_at) p.dueAt = domain::parseInstant(*t.due_at);
    if (t.hide_until) p.hiddenUntil = domain::parseInstant(*t.hide_until);
    // The task's own best time wins; the one set on its type fills in when the task has none that
    // can be read. Types are looked up by name because that is what the task refers to.
    p.bestTime = domain::timeOfDayFromKey(t.best_time);
    if (!p.bestTime && t.task_type) {
      if (const auto it = type_best_time.find(*t.task_type); it != type_best_time.end()) {
        p.bestTime = domain::timeOfDayFromKey(it->second);
      }
    }
    if (t.task_type && !t.task_type->empty()) p.type = t.task_type;
    p.contexts = domain::tagsFromJson(t.context_tags);
    p.isNextAction = t.is_next_action;
    input.tasks.push_back(std::move(p));
    candidates.push_back(&read);
  }

  const domain::GapPlan plan = domain::planGaps(input);
  nlohmann::json gaps = nlohmann::json::array();
  for (const auto& gap : plan.gaps) {
    nlohmann::json tasks = nlohmann::json::array();
    for (const auto& proposal : gap.tasks) {
      // proposal.task is an index into input.tasks, and so into candidates as well.
      const store::TaskRead& read = *candidates[proposal.task];
      std::optional<std::string> list_name;
      if (read.task.list_id) {
        if (const auto it = lists.find(*read.task.list_id); it != lists.end()) {
          list_name = it->second->name;
        }
      }
      tasks.push_back(focus_task(read, list_name, proposal));
    }
    gaps.push_back({{"start", domain::formatInstant(gap.start)},
                    {"label", gap.label},
                    {"durationMinutes", gap.durationMinutes},
                    {"timeOfDay", domain::timeOfDayKey(gap.timeOfDay)},
                    {"timeOfDayLabel", domain::timeOfDayLabel(gap.timeOfDay)},
                    {"tasks", std::move(tasks)}});
  }
  nlohmann::json out = {{"gaps", std::move(gaps)},
                        {"freeMinutes", plan.freeMinutes},
                        {"busyCount", plan.busyCount},
                        {"filledGaps", plan.filledGaps}};
  // The key is left out altogether when there is nothing to say about the feed.
  if (const auto note = feed_note(feed); !note.empty()) out["note"] = note;
  return out;
}

}  // namespace tuvo::calendar
