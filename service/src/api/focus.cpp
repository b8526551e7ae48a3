// The next-actions queue and the recommender, ranked across every list and workspace in the
// reader's time zone (domain/focus_ranking.hpp has the rules).
//
//   GET /focus?hidden=<workspace ids joined by ",">&limit=&tzOffset=
//   GET /focus/now?minutes=&contexts=<joined by ",">&hidden=&tzOffset=
#include <charconv>
#include <map>

#include <nlohmann/json.hpp>

#include "api_core/context.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/time_zone.hpp"
#include "domain/focus_ranking.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/dashboard.hpp"
#include "reads/owned.hpp"
#include "records/task_records.hpp"
#include "records/time_records.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "store/task_types.hpp"
#include "store/tasks.hpp"
#include "store/workspaces.hpp"

namespace tuvo::api {

namespace {

// facts[i] describes tasks[i]. The ranking sees only the facts and answers with indexes, which
// write_tasks uses on tasks, so the two vectors must keep the same length and order.
struct FocusReads {
  std::vector<store::TaskRead> tasks;
  std::vector<domain::FocusFacts> facts;
  std::set<std::string> lists;  // the lists whose tasks count
  std::map<std::string, std::string> list_names;
};

std::optional<domain::Instant> instant_of(const std::optional<std::string>& text) {
  return text ? domain::parseInstant(*text) : std::nullopt;
}

// Parsing runs without exceptions: malformed text gives a discarded value, which is not an array,
// and so no tags. Entries that aren't strings are dropped one by one: ["home", 3, "work"] gives
// "home" and "work".
std::vector<std::string> tags_of(const std::string& json) {
  std::vector<std::string> out;
  const auto tags = nlohmann::json::parse(json, nullptr, false);
  if (!tags.is_array()) return out;
  for (const auto& tag : tags) {
    if (tag.is_string()) out.push_back(tag.get<std::string>());
  }
  return out;
}

// Translates a stored row into what the ranking needs. It leaves `blocked` alone, because that
// isn't part of the row; read_focus fills it in afterwards.
domain::FocusFacts facts_of(const store::TaskRow& t,
                            const std::map<std::string, std::optional<std::string>>& type_times) {
  domain::FocusFacts f;
  f.id = t.id;
  f.listId = t.list_id;
  f.parentId = t.parent_task_id;
  f.priority = t.priority;
  f.dueAt = instant_of(t.due_at);
  f.startAt = instant_of(t.start_at);
  f.hideUntil = instant_of(t.hide_until);
  f.completed = t.completed_at.has_value();
  f.isNextAction = t.is_next_action;
  f.effort = t.effort;
  f.contextTags = tags_of(t.context_tags);
  // The task's own best time wins over its type's. "any" is a choice too: it leaves bestTime empty
  // and also stops the fallback, so a task set to "any" whose type says "morning" has no best
  // time, while one with nothing set gets "morning".
  if (t.best_time && *t.best_time != "any") {
    f.bestTime = t.best_time;
  } else if (!t.best_time && t.task_type) {
    // Types are matched by name; a name that isn't among the owner's types leaves bestTime empty.
    if (const auto it = type_times.find(*t.task_type); it != type_times.end()) {
      f.bestTime = it->second;
    }
  }
  // A creation time that can't be parsed becomes the default Instant, so the task is still ranked
  // instead of failing the request.
  f.createdAt = domain::parseInstant(t.created_at).value_or(domain::Instant{});
  f.position = t.position;
  return f;
}

// Gathers everything both routes rank from in a single database read, so tasks, types and lists
// come from the same session. The ranking itself runs after the read has ended.
FocusReads read_focus(Context& ctx) {
  const auto hidden = domain::parseHiddenWorkspaces(ctx.query("hidden").value_or(""));
  return ctx.deps().db.read([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    FocusReads r;
    const auto lists = store::lists_of_owner(sql, user);
    // Names are kept for every list of the owner, hidden ones included; which lists count is
    // decided separately by r.lists.
    for (const auto& l : lists) r.list_names.emplace(l.id, l.name);
    r.lists = domain::focusListIds(reads::dashboard_lists(lists), hidden,
                                   store::personal_workspace_id(sql, user));
    // Loaded once as a map, so facts_of needs no query per task.
    std::map<std::string, std::optional<std::string>> type_times;
    for (const auto& type : store::task_types_of_owner(sql, user)) {
      type_times.emplace(type.name, type.best_time);
    }
    r.tasks = store::open_tasks_of_owner(sql, user);
    r.facts.reserve(r.tasks.size());
    for (const auto& t : r.tasks) {
      r.facts.push_back(facts_of(t.task, type_times));
      // Has to follow the push_back directly, since back() must still be the facts of this same
      // task.
      r.facts.back().blocked = t.blocked;
    }
    return r;
  });
}

// A whole number query parameter from `min` to `max`; nothing when absent.
std::optional<long long> query_count(const Context& ctx, std::string_view name, long long min,
                                     long long max) {
  // An empty value, as in "?limit=", counts as absent and not as an error.
  const auto value = ctx.query(name);
  if (!value || value->empty()) return std::nullopt;
  long long n = 0;
  const auto* end = value->data() + value->size();
  const auto [ptr, ec] = std::from_chars(value->data(), end, n);
  // Each condition catches a different input. With a range of 1 to 1440, "12abc" stops before the
  // end, "abc" and a number too big for long long set ec, and 0 or 1441 miss the range. A leading
  // "+" is refused as well, because from_chars doesn't accept it.
  if (ec != std::errc{} || ptr != end || n < min || n > max) {
    throw http::ApiError::bad_request("INVALID_QUERY",
                                      "\"" + std::string(name) + "\" must be a whole number from " +
                                          std::to_string(min) + " to " + std::to_string(max) + ".",
                                      nlohmann::json{{"field", name}});
  }
  return n;
}

// Writes the "tasks" member into an object the caller has already begun, in the order of the
// ranking and not of the database read.
void write_tasks(JsonWriter& out, const FocusReads& reads,
                 const std::vector<domain::RankedTask>& ranked) {
  out.key("tasks").begin_array();
  for (const auto& r : ranked) {
    const auto& task = reads.tasks[r.index];
    std::optional<std::string> list_name;
    // A task without a list, or whose list isn't among the names read, is still written, with no
    // list name.
    if (task.task.list_id) {
      if (const auto it = reads.list_names.find(*task.task.list_id); it != reads.list_names.end()) {
        list_name = it->second;
      }
    }
    write_focus_task(out, task, list_name, r);
  }
  out.end_array();
}

http::Response get_queue(Context& ctx) {
  // Checked before the zone and the database are touched, so a bad limit is refused before any of
  // that work.
  const auto limit = query_count(ctx, "limit", 1, domain::kMaxQueueLimit);
  const domain::Zone zone = commands::remember_zone_for_read(ctx.actor(), query_tz_offset(ctx));
  const auto reads = read_focus(ctx);
  // The test is for presence, not for zero: query_count has already refused anything below 1, so
  // the cast to size_t can't meet a negative number.
  const auto queue = domain::rankQueue(reads.facts, reads.lists, zone, domain::nowInstant(),
                                       limit ? std::size_t(*limit) : domain::kDefaultQueueLimit);
  JsonWriter out(8192);
  out.begin_object();
  write_tasks(out, reads, queue.tasks);
  out.key("blockedCount").integer(queue.blockedCount);
  out.end_object();
  return json_text(out.take());
}

http::Response get_recommendation(Context& ctx) {
  domain::Moment moment;
  // At most one day, 1440 minutes. Without the parameter `minutes` stays empty, which is different
  // from zero.
  moment.minutes = query_count(ctx, "minutes", 1, 24 * 60);
  moment.contexts = domain::parseContexts(ctx.query("contexts").value_or(""));
  const domain::Zone zone = commands::remember_zone_for_read(ctx.actor(), query_tz_offset(ctx));
  const auto reads = read_focus(ctx);
  // Uses the same facts and lists as the queue; only the moment (minutes and contexts) is added.
  // The two excluded counts in the answer come from this result.
  const auto picked =
      domain::recommend(reads.facts, reads.lists, moment, zone, domain::nowInstant());
  JsonWriter out(4096);
  out.begin_object();
  write_tasks(out, reads, picked.tasks);
  out.key("excludedByTime").integer(picked.excludedByTime);
  out.key("excludedByContext").integer(picked.excludedByContext);
  out.end_object();
  return json_text(out.take());
}

// Built from the tasks (and their types), the lists and the workspaces; the day and the time of
// day change the ranking.
const std::vector<std::string_view> kFocusFamilies{events::scope::tasks, events::scope::lists,
                                                   events::scope::workspaces};

void register_routes(Router& router, Deps&) {
  router.get("/focus", get_queue)
      .returns("FocusQueue")
      .validated_by(kFocusFamilies, Time::Dependent);
  router.get("/focus/now", get_recommendation)
      .returns("Recommendation")
      .validated_by(kFocusFamilies, Time::Dependent);
}

}  // namespace

TUVO_API_AREA(focus, register_routes);

}  // namespace tuvo::api
