/*
 * Turns planning, shutdown and organize requests into typed options, checking types, ranges and
 * lengths before a command or planner sees them. Most optional fields fall back to a default or
 * stay unset, and a bad value is refused with an error naming its field. The time offset is the
 * value to watch: requests give it as local minus UTC, the domain code uses the opposite sign, and
 * both the range check in plan_day_request and the call in planning_zone have to convert.
 * planning_zone is also the one function here that reads the database.
 */
#include "api/planning_input.hpp"

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "commands/time_zone.hpp"
#include "http/api_error.hpp"
#include "records/task_input.hpp"
#include "store/database.hpp"
#include "store/task_settings.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

std::optional<int> body_int(const nlohmann::json& body, const char* field, int min, int max) {
  const auto it = body.find(field);
  if (it == body.end() || it->is_null()) return std::nullopt;
  // The range is tested as long long, before the cast to int. Cast first, 4294967297 would
  // typically wrap to 1 and pass as a valid horizonDays.
  if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
    invalid_field(field, std::string("\"") + field + "\" must be a whole number from " +
                             std::to_string(min) + " to " + std::to_string(max) + ".");
  }
  return int(it->get<long long>());
}

std::string bounded_text(const nlohmann::json& body, const char* field) {
  std::string text{trim(optional_string(body, field).value_or(""))};
  bool valid = true;
  // utf8_length also reports broken UTF-8 through valid, and || guarantees that the call runs
  // before the flag is read. The text is already trimmed, so padding does not count towards the
  // limit.
  if (utf8_length(text, &valid) > kMaxShutdownText || !valid) {
    invalid_field(field, std::string("\"") + field + "\" must be text of at most " +
                             std::to_string(kMaxShutdownText) + " characters.");
  }
  return text;
}

domain::LocalDays local_day(std::string_view text, std::string_view field) {
  const auto day = domain::parseLocalDay(text);
  if (!day) invalid_field(field, "\"date\" must be a calendar day written YYYY-MM-DD.");
  return *day;
}

}  // namespace

// An empty body asks for one day, weekends included, with nothing committed.
PlanDayRequest plan_day_request(const nlohmann::json& body) {
  PlanDayRequest out;
  out.commit = optional_bool(body, "commit").value_or(false);
  out.options.horizon_days = body_int(body, "horizonDays", 1, kMaxPlanDays).value_or(1);
  out.options.include_weekends = optional_bool(body, "includeWeekends").value_or(true);
  // Changing the sign of a range swaps its ends, so the domain's maximum becomes the minimum here
  // and its minimum the maximum.
  out.minutes_east =
      body_int(body, "tzOffsetMinutes", -domain::kMaxTzOffset, -domain::kMinTzOffset);
  // Minutes into the day: 1440 is the midnight that ends it, allowed as an end but not as a start.
  out.options.workday_start_min = body_int(body, "workdayStartMin", 0, 1439);
  out.options.workday_end_min = body_int(body, "workdayEndMin", 1, 1440);
  // The order can be checked only when both ends are sent; one alone passes through. Equal values,
  // such as 540 and 540, are refused because they leave no working time.
  if (out.options.workday_start_min && out.options.workday_end_min &&
      *out.options.workday_end_min <= *out.options.workday_start_min) {
    invalid_field("workdayEndMin", "\"workdayEndMin\" must be after \"workdayStartMin\".");
  }
  // Null counts as absent. Tags are passed on as sent, without the trimming and added "@" that
  // organize_change applies.
  if (const auto it = body.find("contexts"); it != body.end() && !it->is_null()) {
    if (!it->is_array() || it->size() > 50) {
      invalid_field("contexts", "\"contexts\" must be a list of at most 50 context tags.");
    }
    for (const auto& tag : *it) {
      if (!tag.is_string() || tag.get_ref<const std::string&>().size() > 100) {
        invalid_field("contexts", "Each of \"contexts\" must be a context tag.");
      }
      out.options.contexts.push_back(tag.get<std::string>());
    }
  }
  return out;
}

ShutdownNoteRequest shutdown_note_request(const nlohmann::json& body) {
  ShutdownNoteRequest out;
  out.journal = bounded_text(body, "journal");
  out.handoff = bounded_text(body, "handoff");
  if (const auto date = optional_string(body, "date")) out.day = local_day(*date, "date");
  return out;
}

std::optional<domain::LocalDays> query_local_day(const Context& ctx) {
  const auto text = ctx.query("date");
  // An empty "?date=" counts as no date, while text that does not parse is an error.
  if (!text || text->empty()) return std::nullopt;
  const auto day = domain::parseLocalDay(*text);
  if (!day) {
    throw http::ApiError::bad_request("INVALID_QUERY",
                                      "\"date\" must be a calendar day written YYYY-MM-DD.",
                                      nlohmann::json{{"field", "date"}});
  }
  return day;
}

// The kind decides which field is read next: a "tag" body needs tag and its listName is ignored,
// and a "group" body the reverse. Both kinds need taskIds.
commands::OrganizeChange organize_change(const nlohmann::json& body) {
  commands::OrganizeChange out;
  const auto kind = require_string(body, "kind");
  if (kind == "tag") {
    out.kind = domain::SuggestionKind::Tag;
    std::string tag{trim(require_string(body, "tag"))};
    // "errands" becomes "@errands" and "@errands" stays as it is. The empty test comes first
    // because front() on an empty string is undefined.
    if (!tag.empty() && tag.front() != '@') tag.insert(tag.begin(), '@');
    const bool blank_inside = tag.find_first_of(" \t\r\n") != std::string::npos;
    // A size below 2 catches both empty text and a lone "@". The trim has removed outer blanks, so
    // one found here splits the tag into words.
    if (tag.size() < 2 || utf8_length(tag) > 50 || blank_inside) {
      invalid_field("tag", "\"tag\" must be one word of at most 50 characters after \"@\".");
    }
    out.tag = std::move(tag);
  } else if (kind == "group") {
    out.kind = domain::SuggestionKind::Group;
    std::string name{trim(require_string(body, "listName"))};
    if (name.empty() || utf8_length(name) > 200) {
      invalid_field("listName", "\"listName\" must be a list name of 1 to 200 characters.");
    }
    out.list_name = std::move(name);
  } else {
    invalid_field("kind", "\"kind\" must be \"tag\" or \"group\".");
  }
  const auto& ids = require_present(body, "taskIds");
  if (!ids.is_array() || ids.empty() || ids.size() > kMaxOrganizeTasks) {
    invalid_field("taskIds", "\"taskIds\" must list 1 to 1000 task ids.");
  }
  // Only the form of the ids is checked here. They are passed on in the order sent, duplicates
  // included.
  for (const auto& id : ids) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty() ||
        id.get_ref<const std::string&>().size() > 100) {
      invalid_field("taskIds", "Each of \"taskIds\" must be a task id.");
    }
    out.task_ids.push_back(id.get<std::string>());
  }
  return out;
}

domain::Zone planning_zone(Context& ctx, std::optional<int> minutes_east) {
  // The sign is turned back to the domain's: New York in winter arrives as -300 and is passed on
  // as 300. This path returns before the stored settings are read.
  if (minutes_east) return commands::remember_zone_for_read(ctx.actor(), -*minutes_east);
  const auto header = ctx.time_zone();
  const auto settings = ctx.deps().db.read(
      [&](soci::session& sql) { return store::task_settings(sql, ctx.user_id()); });
  // The zone sent with the request wins over the stored one; the stored offset goes along in both
  // cases.
  return domain::zoneForSchedule(header ? header : settings.time_zone, settings.tz_offset);
}

}  // namespace tuvo::api
