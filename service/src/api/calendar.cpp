// The calendar area: the published feed's events, the calendar settings, the gap planner, and the
// reads of features an account does not have yet (connected accounts, providers, recurring
// blocks, ideal-week templates), which answer empty.
#include <algorithm>

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "calendar/calendar_reads.hpp"
#include "commands/save_calendar_prefs.hpp"
#include "commands/time_zone.hpp"
#include "domain/dashboard.hpp"
#include "domain/gap_plan.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "store/calendar.hpp"
#include "store/database.hpp"
#include "store/task_settings.hpp"

namespace tuvo::api {

namespace {

using std::chrono::days;

// A missing parameter and one that cannot be parsed get the same 400, with the parameter's name in
// the details.
domain::Instant query_instant(const Context& ctx, const char* name) {
  const auto text = ctx.query(name);
  const auto at = text ? domain::parseInstant(*text) : std::nullopt;
  if (!at) {
    throw http::ApiError::bad_request(
        "INVALID_QUERY", std::string("\"") + name + "\" must be an ISO 8601 date and time.",
        nlohmann::json{{"field", name}});
  }
  return *at;
}

// Both bounds are inclusive. The fallback is returned without a range check, so callers must pass
// one that fits.
int body_int(const nlohmann::json& body, const char* field, int fallback, int min, int max) {
  const auto it = body.find(field);
  if (it == body.end() || it->is_null()) return fallback;
  // The type is tested before the value is fetched, so 7.5 and "7" are refused and not converted.
  // Comparing as long long keeps a value such as 5000000000 from wrapping before the range check,
  // and the later cast to int then fits.
  if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
    throw http::ApiError::bad_request("INVALID_FIELD",
                                      std::string("\"") + field +
                                          "\" must be a whole number from " + std::to_string(min) +
                                          " to " + std::to_string(max) + ".",
                                      nlohmann::json{{"field", field}});
  }
  return int(it->get<long long>());
}

// The zone calendar times are laid out in: the client's IANA zone (the "x-time-zone" header, else
// the one it last reported) when it agrees with the offset it sends, else that offset, else the
// offset the settings last saved.
domain::Zone calendar_zone(Context& ctx, std::optional<int> minutes_east) {
  const auto header = ctx.time_zone();
  const auto seen = ctx.deps().db.read([&](soci::session& sql) {
    return std::make_pair(store::task_settings(sql, ctx.user_id()).time_zone,
                          store::calendar_prefs(sql, ctx.user_id()).tz_offset_minutes);
  });
  const auto named = header ? header : seen.first;
  // zoneForRead takes the opposite sign from the request: a client two hours east sends 120 and
  // -120 is passed on. The current instant goes along because a named zone's offset changes with
  // daylight saving time.
  if (minutes_east) return domain::zoneForRead(-*minutes_east, named, domain::nowInstant());
  // With no offset to compare against, the name is taken as it is. A name that matches no zone
  // falls through to the saved offset.
  if (named) {
    if (auto zone = domain::Zone::named(*named)) return *zone;
  }
  return domain::Zone::fixed(seen.second);
}

http::Response get_events(Context& ctx) {
  const auto from = query_instant(ctx, "from");
  const auto to = query_instant(ctx, "to");
  // An empty window is refused, while one of exactly the maximum length is allowed. The message
  // spells out 400 days, so it has to change together with the constant.
  if (to <= from || to - from > days{calendar::kMaxWindowDays}) {
    throw http::ApiError::bad_request("INVALID_QUERY",
                                      "\"to\" must be after \"from\", at most 400 days later.",
                                      nlohmann::json{{"field", "to"}});
  }
  // This request carries no offset, so the zone comes from the client's named zone or the saved
  // settings.
  const auto zone = calendar_zone(ctx, std::nullopt);
  return http::Response::json(
      calendar::events_in_window(ctx.deps(), ctx.user_id(), from, to, zone));
}

http::Response get_prefs(Context& ctx) {
  const auto row = ctx.deps().db.read(
      [&](soci::session& sql) { return store::calendar_prefs(sql, ctx.user_id()); });
  return http::Response::json(calendar::prefs_record(ctx.deps(), row));
}

http::Response put_prefs(Context& ctx) {
  // The body is read and checked before the save. The answer is built from the row the save
  // returns, in the same form as get_prefs, so the client needs no second read.
  const auto row = save_calendar_prefs(ctx, read_calendar_prefs_change(ctx.body()));
  return http::Response::json(calendar::prefs_record(ctx.deps(), row));
}

http::Response plan(Context& ctx) {
  // The body may be left out altogether. The plan then covers 7 days without weekends, with gaps
  // of at least 15 minutes and 3 per gap.
  const auto& body = ctx.body_or_empty();
  calendar::PlanOptions options;
  options.horizon_days = body_int(body, "horizonDays", 7, 1, domain::kMaxHorizonDays);
  options.include_weekends = optional_bool(body, "includeWeekends").value_or(false);
  options.min_gap_minutes = body_int(body, "minGapMinutes", 15, 5, 1440);
  options.per_gap = body_int(body, "perGap", 3, 0, domain::kMaxPerGap);
  options.hidden_workspaces =
      domain::parseHiddenWorkspaces(optional_string(body, "hidden").value_or(""));
  std::optional<int> east;
  // Keeps "not sent" apart from 0, which is a real offset: a missing or null value lets
  // calendar_zone fall back to the named zone. The contains() test also has to precede the []
  // lookup on a const object.
  if (body.contains("tzOffsetMinutes") && !body["tzOffsetMinutes"].is_null()) {
    // The range runs from 12 hours west to 14 hours east, the span of real-world offsets. The
    // fallback of 0 is not reached, since missing and null were ruled out above.
    east.emplace(body_int(body, "tzOffsetMinutes", 0, -720, 840));
  }
  const auto zone = calendar_zone(ctx, east);
  return http::Response::json(
      calendar::gap_plan(ctx.deps(), ctx.user_id(), options, zone, domain::nowInstant()));
}

http::Response no_accounts(Context&) {
  return http::Response::json(nlohmann::json{{"accounts", nlohmann::json::array()}});
}

// Every provider is listed as false instead of being left out, so the client finds each key it may
// look up.
http::Response no_providers(Context&) {
  return http::Response::json(
      nlohmann::json{{"google", false}, {"microsoft", false}, {"apple", false}});
}

// Shared by the recurring blocks and the ideal-week templates, whose answers are both plain lists.
http::Response empty_list(Context&) { return http::Response::json(nlohmann::json::array()); }

void register_routes(Router& router, Deps&) {
  router.get("/calendar/events", get_events).returns("CalendarEvents");
  router.get("/calendar/prefs", get_prefs).returns("CalendarPrefs");
  router.put("/calendar/prefs", put_prefs).returns("CalendarPrefs");
  router.post("/calendar/plan", plan).returns("GapPlan");
  router.get("/calendar/accounts", no_accounts).returns("CalendarAccounts");
  router.get("/calendar/providers", no_providers).returns("CalendarProviders");
  router.get("/calendar/blocks", empty_list).returns_list("RecurringBlock");
  router.get("/calendar/ideal-week/templates", empty_list).returns_list("IdealWeekTemplate");
}

}  // namespace

TUVO_API_AREA(calendar, register_routes);

}  // namespace tuvo::api
