/*
 * Holds the JSON Schemas of the calendar answers as one literal text and parses it on request. The
 * schemas refer to one another by name: an events answer holds events, a gap plan holds gaps, a
 * gap holds focus tasks, and an account holds its calendars. The references start with
 * #/components/schemas/, so they resolve once these entries sit in the API document beside Task,
 * which FocusTask extends. record_schemas in catalog.cpp merges them in.
 */
#include "records/calendar_schemas.hpp"

namespace tuvo::records {

namespace {

// A key listed under "required" is present even where its type also allows null: an event without
// a colour sends color as null instead of leaving the key out. GapPlan's note is in "properties"
// but not in "required", so it may be missing. The workday limits count minutes in a day: 540 is
// 09:00, the start stops at 1439 (23:59), and the end may reach 1440, the close of the day.
constexpr const char* kSchemas = R"({
  "CalendarEvent": {"type": "object",
    "required": ["linkId", "title", "calendarName", "color", "start", "end", "allDay"],
    "properties": {
      "linkId": {"type": "string"}, "title": {"type": "string"},
      "calendarName": {"type": "string"}, "color": {"type": ["string", "null"]},
      "start": {"type": ["string", "null"], "format": "date-time"},
      "end": {"type": ["string", "null"], "format": "date-time"},
      "allDay": {"type": "boolean"}}},
  "CalendarEvents": {"type": "object", "required": ["events"],
    "properties": {"events": {"type": "array",
      "items": {"$ref": "#/components/schemas/CalendarEvent"}}}},
  "CalendarPrefs": {"type": "object",
    "required": ["calendarFeedUrl", "workdayStartMin", "workdayEndMin", "tzOffsetMinutes",
                 "hasFeed"],
    "properties": {
      "calendarFeedUrl": {"type": ["string", "null"]},
      "workdayStartMin": {"type": "integer", "minimum": 0, "maximum": 1439},
      "workdayEndMin": {"type": "integer", "minimum": 1, "maximum": 1440},
      "tzOffsetMinutes": {"type": "integer"},
      "hasFeed": {"type": "boolean"}}},
  "FocusTask": {"allOf": [{"$ref": "#/components/schemas/Task"}, {"type": "object",
    "required": ["listName", "reasons", "score"],
    "properties": {"listName": {"type": ["string", "null"]},
      "reasons": {"type": "array", "items": {"type": "string"}},
      "score": {"type": "number"}}}]},
  "CalendarGap": {"type": "object",
    "required": ["start", "label", "durationMinutes", "timeOfDay", "timeOfDayLabel", "tasks"],
    "properties": {
      "start": {"type": "string", "format": "date-time"}, "label": {"type": "string"},
      "durationMinutes": {"type": "integer"},
      "timeOfDay": {"enum": ["morning", "afternoon", "evening"]},
      "timeOfDayLabel": {"type": "string"},
      "tasks": {"type": "array", "items": {"$ref": "#/components/schemas/FocusTask"}}}},
  "GapPlan": {"type": "object", "required": ["gaps", "freeMinutes", "busyCount", "filledGaps"],
    "properties": {
      "gaps": {"type": "array", "items": {"$ref": "#/components/schemas/CalendarGap"}},
      "freeMinutes": {"type": "integer"}, "busyCount": {"type": "integer"},
      "filledGaps": {"type": "integer"}, "note": {"type": "string"}}},
  "CalendarSub": {"type": "object",
    "required": ["id", "name", "color", "isVisible", "isWritable", "isDefaultWriteTarget"],
    "properties": {"id": {"type": "string"}, "name": {"type": "string"},
      "color": {"type": ["string", "null"]}, "isVisible": {"type": "boolean"},
      "isWritable": {"type": "boolean"}, "isDefaultWriteTarget": {"type": "boolean"}}},
  "CalendarAccount": {"type": "object",
    "required": ["id", "provider", "email", "displayName", "status", "lastError", "calendars"],
    "properties": {"id": {"type": "string"},
      "provider": {"type": "string"},
      "email": {"type": ["string", "null"]}, "displayName": {"type": ["string", "null"]},
      "status": {"type": "string"}, "lastError": {"type": ["string", "null"]},
      "calendars": {"type": "array", "items": {"$ref": "#/components/schemas/CalendarSub"}}}},
  "CalendarAccounts": {"type": "object", "required": ["accounts"],
    "properties": {"accounts": {"type": "array",
      "items": {"$ref": "#/components/schemas/CalendarAccount"}}}},
  "CalendarProviders": {"type": "object", "required": ["google", "microsoft", "apple"],
    "properties": {"google": {"type": "boolean"}, "microsoft": {"type": "boolean"},
      "apple": {"type": "boolean"}}},
  "RecurringBlock": {"type": "object",
    "required": ["id", "name", "type", "color", "weekdays", "startMin", "endMin", "enabled",
                 "position"],
    "properties": {"id": {"type": "string"}, "name": {"type": "string"},
      "type": {"type": ["string", "null"]}, "color": {"type": ["string", "null"]},
      "weekdays": {"type": "array", "items": {"type": "integer", "minimum": 0, "maximum": 6}},
      "startMin": {"type": "integer"}, "endMin": {"type": "integer"},
      "enabled": {"type": "boolean"}, "position": {"type": "integer"}}},
  "IdealWeekTemplate": {"type": "object", "required": ["key", "name", "description", "blockCount"],
    "properties": {"key": {"type": "string"}, "name": {"type": "string"},
      "description": {"type": "string"}, "blockCount": {"type": "integer"}}}
})";

}  // namespace

// Parses the text anew on each call, so the caller gets an object of its own to change or merge. A
// slip in the literal, such as a missing comma, still compiles and shows up here at run time as
// nlohmann's parse_error exception.
nlohmann::json calendar_schemas() { return nlohmann::json::parse(kSchemas); }

}  // namespace tuvo::records
