/*
 * Writes timer, time and focus records into a writer owned by the caller, and holds JSON schemas
 * for the composite ones. Each writer emits one complete value, so the caller must already have
 * written the key or opened the array that holds it. Single rows take their fields from a
 * description, while composite objects are spelled out key by key. Their key names are repeated in
 * the schema texts, so a change to one side needs the same change on the other.
 */
#include "records/time_records.hpp"

#include "records/descriptions.hpp"
#include "records/record_json.hpp"

namespace tuvo::api {

void write_active_timer(JsonWriter& out, const std::optional<store::FocusTimerRow>& timer) {
  // Writing null keeps the document valid, since a key already written by the caller must be
  // followed by a value.
  if (!timer) {
    out.null();
    return;
  }
  out.begin_object();
  records::write_fields(out, records::active_timer_description(), *timer);
  out.end_object();
}

void write_time_entry(JsonWriter& out, const std::optional<store::TimeEntryRow>& entry) {
  if (!entry) {
    out.null();
    return;
  }
  out.begin_object();
  records::write_fields(out, records::time_entry_description(), *entry);
  out.end_object();
}

void write_task_time(JsonWriter& out, const TaskTimeView& view) {
  out.begin_object();
  out.key("totalSeconds").integer(view.total_seconds);
  // In minutes, while the total above is in seconds. Only a missing estimate gives null; an
  // estimate of 0 is written as 0.
  out.key("estimateMinutes");
  if (view.estimate_minutes) {
    out.integer(*view.estimate_minutes);
  } else {
    out.null();
  }
  out.key("entries").begin_array();
  // The parameter is an optional, so each call builds a temporary one holding a copy of the row,
  // and the null branch is not taken from here.
  for (const auto& entry : view.entries) write_time_entry(out, entry);
  out.end_array();
  out.end_object();
}

void write_time_stats(JsonWriter& out, const TimeStatsView& view) {
  out.begin_object();
  out.key("totalSeconds").integer(view.total_seconds);
  out.key("trackedTaskCount").integer(view.tracked_task_count);
  out.key("entryCount").integer(view.entry_count);
  // The key is always written because the schema requires it; null stands for a bias that is not
  // there.
  out.key("estimateBias");
  if (view.bias) {
    out.begin_object();
    out.key("ratio").number(view.bias->ratio);
    out.key("taskCount").integer(view.bias->taskCount);
    out.key("totalEstimateMinutes").integer(view.bias->totalEstimateMinutes);
    out.key("totalActualMinutes").integer(view.bias->totalActualMinutes);
    out.end_object();
  } else {
    out.null();
  }
  out.key("comparisons").begin_array();
  for (const auto& c : view.comparisons) {
    out.begin_object();
    out.key("taskId").string(c.taskId);
    out.key("taskTitle").string(c.title);
    // A missing estimate becomes 0 here, since the comparison schema allows only an integer. This
    // differs from write_task_time, which writes null.
    out.key("estimateMinutes").integer(c.estimateMinutes.value_or(0));
    out.key("actualSeconds").integer(c.actualSeconds);
    out.key("completed").boolean(c.completed);
    out.end_object();
  }
  out.end_array();
  out.key("recent").begin_array();
  for (const auto& entry : view.recent) write_time_entry(out, entry);
  out.end_array();
  out.key("days").begin_array();
  for (const auto& day : view.days) {
    out.begin_object();
    // The text has to match the pattern in the TimeDay schema: four digits, two and two, such as
    // 2024-05-01.
    out.key("date").string(domain::formatLocalDay(day.day));
    out.key("seconds").integer(day.seconds);
    out.end_object();
  }
  out.end_array();
  out.end_object();
}

// Adds three keys to the same object as the task's own fields instead of nesting the task, which
// is the shape the allOf in the FocusTask schema describes. The list name is null when there is
// none, and the reasons keep the order they have in the ranked task.
void write_focus_task(JsonWriter& out, const store::TaskRead& task,
                      const std::optional<std::string>& list_name,
                      const domain::RankedTask& ranked) {
  out.begin_object();
  records::write_fields(out, records::task_description(), task);
  out.key("listName").string_or_null(list_name);
  out.key("reasons").begin_array();
  for (const auto& reason : ranked.reasons) out.string(reason);
  out.end_array();
  out.key("score").number(ranked.score);
  out.end_object();
}

}  // namespace tuvo::api

namespace tuvo::records {

namespace {

// Adjacent raw literals are joined with nothing between them, so every comma must stand inside one
// of the pieces.
constexpr std::string_view kFocusTask =
    R"({"allOf":[{"$ref":"#/components/schemas/Task"},{"type":"object",)"
    R"("required":["listName","reasons","score"],"properties":{)"
    R"("listName":{"type":["string","null"]},)"
    R"("reasons":{"type":"array","items":{"type":"string"}},)"
    R"("score":{"type":"number"}}}]})";
constexpr std::string_view kFocusQueue =
    R"({"type":"object","required":["tasks","blockedCount"],"properties":{)"
    R"("tasks":{"type":"array","items":{"$ref":"#/components/schemas/FocusTask"}},)"
    R"("blockedCount":{"type":"integer"}}})";
// Both counters are required, so an answer must carry them even when they are 0.
constexpr std::string_view kRecommendation =
    R"({"type":"object","required":["tasks","excludedByTime","excludedByContext"],)"
    R"("properties":{"tasks":{"type":"array","items":{"$ref":"#/components/schemas/FocusTask"}},)"
    R"("excludedByTime":{"type":"integer"},"excludedByContext":{"type":"integer"}}})";
constexpr std::string_view kTaskTime =
    R"({"type":"object","required":["totalSeconds","estimateMinutes","entries"],"properties":{)"
    R"("totalSeconds":{"type":"integer"},"estimateMinutes":{"type":["integer","null"]},)"
    R"("entries":{"type":"array","items":{"$ref":"#/components/schemas/TimeEntry"}}}})";
constexpr std::string_view kEstimateBias =
    R"({"type":"object","required":["ratio","taskCount","totalEstimateMinutes",)"
    R"("totalActualMinutes"],"properties":{"ratio":{"type":"number"},)"
    R"("taskCount":{"type":"integer"},"totalEstimateMinutes":{"type":"integer"},)"
    R"("totalActualMinutes":{"type":"integer"}}})";
constexpr std::string_view kTimeComparison =
    R"({"type":"object","required":["taskId","taskTitle","estimateMinutes","actualSeconds",)"
    R"("completed"],"properties":{"taskId":{"type":"string"},"taskTitle":{"type":"string"},)"
    R"("estimateMinutes":{"type":"integer"},"actualSeconds":{"type":"integer"},)"
    R"("completed":{"type":"boolean"}}})";
// In a raw literal both backslashes reach the JSON parser, which reduces them to the single one
// that the pattern needs before each d.
constexpr std::string_view kTimeDay =
    R"({"type":"object","required":["date","seconds"],"properties":{)"
    R"("date":{"type":"string","pattern":"^\\d{4}-\\d{2}-\\d{2}$"},)"
    R"("seconds":{"type":"integer"}}})";
// The bias is either an EstimateBias object or null, so it needs anyOf: a type list can name null
// but cannot hold a reference.
constexpr std::string_view kTimeStats =
    R"({"type":"object","required":["totalSeconds","trackedTaskCount","entryCount",)"
    R"("estimateBias","comparisons","recent","days"],"properties":{)"
    R"("totalSeconds":{"type":"integer"},"trackedTaskCount":{"type":"integer"},)"
    R"("entryCount":{"type":"integer"},)"
    R"("estimateBias":{"anyOf":[{"$ref":"#/components/schemas/EstimateBias"},{"type":"null"}]},)"
    R"("comparisons":{"type":"array","items":{"$ref":"#/components/schemas/TimeComparison"}},)"
    R"("recent":{"type":"array","items":{"$ref":"#/components/schemas/TimeEntry"}},)"
    R"("days":{"type":"array","items":{"$ref":"#/components/schemas/TimeDay"}}}})";

}  // namespace

void add_time_schemas(nlohmann::json& schemas) {
  // Parsing happens on each call, and malformed text throws there. An existing schema with the
  // same name is replaced.
  const auto add = [&](const char* name, std::string_view text) {
    schemas[name] = nlohmann::json::parse(text);
  };
  // The order of these calls is free, since references stay plain strings. Those to Task and
  // TimeEntry resolve only if the finished document holds these schemas as well.
  add("FocusTask", kFocusTask);
  add("FocusQueue", kFocusQueue);
  add("Recommendation", kRecommendation);
  add("TaskTime", kTaskTime);
  add("EstimateBias", kEstimateBias);
  add("TimeComparison", kTimeComparison);
  add("TimeDay", kTimeDay);
  add("TimeStats", kTimeStats);
}

}  // namespace tuvo::records
