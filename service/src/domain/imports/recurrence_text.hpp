#pragma once
// Repetition as other applications write it, read into a RecurrenceRule (unit, interval, weekdays,
// and whether it counts from completion). What a rule cannot say (the last Friday of the month,
// "every 3rd workday") is read as the nearest rule it can: the unit and interval, anchored on the
// task's due date.
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/recurrence.hpp"

namespace tuvo::domain::imports {

// An English due string of a repeating task: "every day", "every other week", "every 3 months",
// "every mon, fri", "every weekday", "every 15th", "daily", "every! 2 weeks" (an exclamation mark:
// counted from completion), "every monday at 9am starting jan 3" (time and bounds ignored).
// Nothing when the text names no repetition.
std::optional<RecurrenceRule> rule_from_due_string(std::string_view text);

// An iCalendar RRULE ("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE"), with or without its prefix.
std::optional<RecurrenceRule> rule_from_rrule(std::string_view text);

// A recurrence pattern as Microsoft Graph writes it: {type, interval, daysOfWeek, …}.
std::optional<RecurrenceRule> rule_from_graph_pattern(const nlohmann::json& pattern);

}  // namespace tuvo::domain::imports
