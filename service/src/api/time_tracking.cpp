// Tracked time: one task's time, logging minutes by hand, deleting an entry, and the analytics.
//
//   GET    /tasks/:id/time          TaskTime: finished seconds, the estimate, the entries (the
//                                   running session first, without an end)
//   POST   /tasks/:id/time          {minutes, startedAt?} → TaskTime with the manual entry
//   DELETE /time-entries/:entryId   {ok}
//   GET    /time/stats?from=&to=&tzOffset=
//                                   TimeStats over all entries; `days` is tracked time per local
//                                   day from `from` to `to` ("YYYY-MM-DD", both included; by
//                                   default the last 30 days), in the reader's time zone
#include "commands/time_tracking.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/time_zone.hpp"
#include "commands/timer_session.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "records/task_records.hpp"
#include "records/time_records.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

// Limits the entries listed, not the time counted: task_time gets its total from a separate query,
// so a task with more entries still shows its full time.
constexpr std::size_t kTaskEntryLimit = 200;
// This limit includes the running session, see the cut in time_stats.
constexpr std::size_t kRecentEntries = 20;
constexpr std::size_t kComparisons = 20;

// The running session as an entry without an end, for the lists of entries.
store::TimeEntryRow running_entry(const commands::LoadedTimer& timer, domain::Instant now) {
  // The end is never set, which is what marks the entry as still running. Its id is the session's
  // own.
  store::TimeEntryRow out;
  out.id = timer.row.session_id;
  out.owner_id = timer.row.user_id;
  out.task_id = timer.row.task_id;
  out.task_title = timer.row.task_title;
  // Finishing is only calculated here, to get the start of the session; nothing is stored and the
  // timer goes on.
  const auto finished = domain::finishSession(timer.session, now);
  out.started_at = domain::formatInstant(finished.startedAt);
  // Milliseconds to whole seconds, rounded down: 90500 gives 90.
  out.seconds = domain::trackedAt(timer.session, now).count() / 1000;
  out.source = store::kTimerSource;
  return out;
}

TaskTimeView task_time(soci::session& sql, const std::string& user, const std::string& task_id) {
  // Comes first so that a task the user may not see ends the request before any of its time is
  // read. The row also supplies the estimate.
  const auto task = reads::owned_task(sql, user, task_id);
  TaskTimeView view;
  view.total_seconds = store::task_tracked_seconds(sql, user, task_id);
  view.estimate_minutes = task.task.effort;
  const auto timer = commands::load_timer(sql, user);
  // A user has one timer for all tasks, so it is listed only when it runs on this task. Its
  // seconds are not added to total_seconds.
  if (timer && timer->row.task_id == task_id) {
    view.entries.push_back(running_entry(*timer, domain::nowInstant()));
  }
  // The limit covers stored entries only. With a running session in front the answer can hold 200
  // + 1 = 201 entries.
  auto entries = store::task_time_entries(sql, user, task_id, kTaskEntryLimit);
  view.entries.insert(view.entries.end(), entries.begin(), entries.end());
  return view;
}

http::Response task_time_response(const TaskTimeView& view) {
  JsonWriter out;
  write_task_time(out, view);
  return json_text(out.take());
}

http::Response get_task_time(Context& ctx) {
  // Settling comes before the read, so a session that has reached the longest allowed length is
  // already closed and is not shown as running.
  commands::settle_timer(ctx.actor());
  return task_time_response(ctx.deps().db.read(
      [&](soci::session& sql) { return task_time(sql, ctx.user_id(), ctx.param("id")); }));
}

http::Response log_time(Context& ctx) {
  const auto& body = ctx.body();
  const auto& minutes = require_present(body, "minutes");
  // Only the type is checked here, and fractions such as 1.5 pass. The value goes to the command
  // as a double.
  if (!minutes.is_number()) {
    throw http::ApiError::bad_request("INVALID_FIELD", "\"minutes\" must be a number.",
                                      nlohmann::json{{"field", "minutes"}});
  }
  commands::log_time(ctx.actor(), ctx.param("id"), minutes.get<double>(),
                     optional_string(body, "startedAt"));
  // Read again after the write, so the total and the list include the new entry.
  return task_time_response(ctx.deps().db.read(
      [&](soci::session& sql) { return task_time(sql, ctx.user_id(), ctx.param("id")); }));
}

http::Response delete_entry(Context& ctx) {
  commands::delete_time_entry(ctx.actor(), ctx.param("entryId"));
  return http::Response::ok();
}

// The local days of the `days` series.
struct DayRange {
  domain::LocalDays first;
  domain::LocalDays last;
};

// Fills in whichever end is missing. With the default of 30 days, from = 1 June alone gives 1 to
// 30 June, since 29 days are added, and to = 30 June alone gives the same range. With neither, the
// range ends today.
DayRange day_range(const Context& ctx, const domain::Zone& zone, domain::Instant now) {
  const auto day_param = [&](std::string_view name) -> std::optional<domain::LocalDays> {
    const auto value = ctx.query(name);
    // An empty parameter, as in "from=", counts as missing and is not an error.
    if (!value || value->empty()) return std::nullopt;
    const auto day = domain::parseLocalDay(*value);
    if (!day) {
      throw http::ApiError::bad_request("INVALID_QUERY",
                                        "\"" + std::string(name) + "\" must be a date YYYY-MM-DD.",
                                        nlohmann::json{{"field", name}});
    }
    return day;
  };
  // Today is the reader's local day, not the UTC one. Shortly after midnight in a zone ahead of
  // UTC the two differ.
  const auto today = std::chrono::floor<std::chrono::days>(zone.toLocal(now));
  const auto to = day_param("to");
  const auto from = day_param("from");
  DayRange out;
  out.last = to.value_or(from ? *from + std::chrono::days{domain::kDefaultStatsDays - 1} : today);
  out.first = from.value_or(out.last - std::chrono::days{domain::kDefaultStatsDays - 1});
  // Both ends belong to the range, so it covers last - first + 1 days. Comparing the difference
  // with >= therefore allows exactly kMaxStatsDays days and no more. One day alone, with a
  // difference of 0, is valid.
  if (out.last < out.first || (out.last - out.first).count() >= domain::kMaxStatsDays) {
    throw http::ApiError::bad_request(
        "INVALID_QUERY", "\"from\" must not be after \"to\", and at most 366 days apart.",
        nlohmann::json{{"field", "from"}});
  }
  return out;
}

TimeStatsView time_stats(soci::session& sql, const std::string& user, const domain::Zone& zone,
                         const DayRange& range, domain::Instant now) {
  TimeStatsView view;
  // One pass over the tracked tasks gives the totals and collects the efforts, which then feed
  // both the bias and the comparisons, so these figures rest on the same rows.
  std::vector<domain::TaskEffort> efforts;
  for (const auto& t : store::tracked_tasks(sql, user)) {
    view.total_seconds += t.seconds;
    view.entry_count += t.entries;
    efforts.push_back({t.task_id, t.title, t.effort, t.completed, t.seconds});
  }
  view.tracked_task_count = static_cast<long long>(efforts.size());
  view.bias = domain::estimateBias(efforts);
  view.comparisons = domain::comparisons(efforts, kComparisons);

  if (const auto timer = commands::load_timer(sql, user)) {
    view.recent.push_back(running_entry(*timer, now));
  }
  auto recent = store::recent_time_entries(sql, user, kRecentEntries);
  view.recent.insert(view.recent.end(), recent.begin(), recent.end());
  // The running session plus 20 stored entries makes 21, so the last stored one is dropped to keep
  // the limit.
  if (view.recent.size() > kRecentEntries) view.recent.resize(kRecentEntries);

  const auto from = domain::formatInstant(zone.startOfDay(range.first));
  // The end is the start of the day after the last one, so the last day is covered in full. Going
  // through the zone, not adding 24 hours, keeps this right on days of 23 or 25 hours when the
  // clocks change.
  const auto to = domain::formatInstant(zone.startOfDay(range.last + std::chrono::days{1}));
  std::vector<domain::Spans> spans;
  for (const auto& text : store::time_spans_between(sql, user, from, to)) {
    // Text that can't be parsed is skipped, so one such row does not fail the whole answer; its
    // time is then missing from the daily series.
    if (auto parsed = domain::spansFromJson(text)) spans.push_back(std::move(*parsed));
  }
  view.days = domain::dailyTotals(zone, range.first, range.last, spans);
  return view;
}

http::Response get_stats(Context& ctx) {
  const domain::Zone zone = commands::remember_zone_for_read(ctx.actor(), query_tz_offset(ctx));
  // Taken once and passed on, so the default range and the running session's length refer to the
  // same moment.
  const auto now = domain::nowInstant();
  const auto range = day_range(ctx, zone, now);
  // Comes after day_range, so a bad date is refused before the timer is touched, and before the
  // read, so an overlong session is counted as closed.
  commands::settle_timer(ctx.actor());
  const auto view = ctx.deps().db.read(
      [&](soci::session& sql) { return time_stats(sql, ctx.user_id(), zone, range, now); });
  JsonWriter out(4096);
  write_time_stats(out, view);
  return json_text(out.take());
}

// Entries show their task's title and estimate and go with the task; a running session grows.
const std::vector<std::string_view> kTimeFamilies{events::scope::time, events::scope::tasks};

void register_routes(Router& router, Deps&) {
  router.get("/tasks/:id/time", get_task_time)
      .returns("TaskTime")
      .validated_by(kTimeFamilies, Time::Dependent);
  router.post("/tasks/:id/time", log_time).returns("TaskTime");
  router.del("/time-entries/:entryId", delete_entry);
  // Without "from" and "to" the days themselves move on at the reader's midnight, another reason
  // for this answer to depend on time.
  router.get("/time/stats", get_stats)
      .returns("TimeStats")
      .validated_by(kTimeFamilies, Time::Dependent);
}

}  // namespace

TUVO_API_AREA(time_tracking, register_routes);

}  // namespace tuvo::api
