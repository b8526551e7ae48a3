#pragma once
// The planning records as the client reads them: PlanMyDay (with its DayPlacement),
// ShutdownReview, OrganizeSuggestions (with OrganizeSuggestion) and OrganizeApplied; and the
// schemas of those and of Dashboard (which api/dashboard.cpp writes itself).
#include <nlohmann/json.hpp>

#include "api_core/json_writer.hpp"
#include "commands/planning.hpp"
#include "planning/day_plan_read.hpp"
#include "planning/organize_read.hpp"
#include "planning/shutdown_review.hpp"

namespace tuvo::api {

void write_plan_my_day(JsonWriter& out, const planning::DayPlanView& view);
void write_shutdown_review(JsonWriter& out, const planning::ShutdownReview& review);
void write_organize_suggestions(JsonWriter& out, const planning::OrganizeView& view);
void write_organize_applied(JsonWriter& out, const commands::OrganizeApplied& applied);

}  // namespace tuvo::api

namespace tuvo::records {

void add_planning_schemas(nlohmann::json& schemas);

}  // namespace tuvo::records
