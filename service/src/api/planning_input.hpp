#pragma once
// Reading the planning endpoints' bodies and queries, with clear 400 answers, and the zone the
// rituals work in.
#include <optional>
#include <string>

#include "api_core/context.hpp"
#include "commands/planning.hpp"
#include "domain/shutdown.hpp"
#include "domain/zone.hpp"
#include "planning/day_plan_read.hpp"

namespace tuvo::api {

inline constexpr std::size_t kMaxShutdownText = 4000;  // characters of a journal or a hand-off
inline constexpr std::size_t kMaxOrganizeTasks = 1000;
inline constexpr int kMaxPlanDays = 7;

struct PlanDayRequest {
  bool commit = false;
  planning::PlanDayOptions options;
  std::optional<int> minutes_east;  // `tzOffsetMinutes`: local minus UTC
};
// {commit?, horizonDays? (1–7), tzOffsetMinutes?, includeWeekends?, contexts? (strings),
//  workdayStartMin?, workdayEndMin?}
PlanDayRequest plan_day_request(const nlohmann::json& body);

struct ShutdownNoteRequest {
  std::string journal;  // trimmed
  std::string handoff;  // trimmed
  std::optional<domain::LocalDays> day;
};
// {journal?, handoff?, date? ("YYYY-MM-DD")}
ShutdownNoteRequest shutdown_note_request(const nlohmann::json& body);
// The optional `date` query parameter ("YYYY-MM-DD").
std::optional<domain::LocalDays> query_local_day(const Context& ctx);

// {kind: "tag"|"group", tag (for tag: "@word"), listName (for group), taskIds (1–1000 ids)}
commands::OrganizeChange organize_change(const nlohmann::json& body);

// The zone a ritual works in: the offset given (checked against the client's IANA zone as
// day-based reads are), else the client's IANA zone, else its last offset, else UTC.
domain::Zone planning_zone(Context& ctx, std::optional<int> minutes_east);

}  // namespace tuvo::api
