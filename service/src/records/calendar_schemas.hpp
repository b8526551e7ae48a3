#pragma once
// The calendar area's records for the API document (they are not table rows, so they are written
// as JSON Schema here rather than described field by field).
#include <nlohmann/json.hpp>

namespace tuvo::records {

// Schemas by record name: CalendarEvent(s), CalendarPrefs, GapPlan, CalendarGap, FocusTask,
// CalendarAccount(s), CalendarSub, CalendarProviders, RecurringBlock, IdealWeekTemplate.
nlohmann::json calendar_schemas();

}  // namespace tuvo::records
