#pragma once
// The records of focus and time tracking as the client reads them: ActiveTimer, TimeEntry,
// TaskTime, TimeStats, FocusTask, FocusQueue and Recommendation.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api_core/json_writer.hpp"
#include "domain/focus_ranking.hpp"
#include "domain/time_stats.hpp"
#include "store/tasks.hpp"
#include "store/time_tracking.hpp"

namespace tuvo::api {

// The session, or null.
void write_active_timer(JsonWriter& out, const std::optional<store::FocusTimerRow>& timer);
// The entry, or null.
void write_time_entry(JsonWriter& out, const std::optional<store::TimeEntryRow>& entry);

struct TaskTimeView {
  long long total_seconds = 0;  // finished entries
  std::optional<long long> estimate_minutes;
  std::vector<store::TimeEntryRow> entries;  // the running session first, without an end
};
void write_task_time(JsonWriter& out, const TaskTimeView& view);

struct TimeStatsView {
  long long total_seconds = 0;
  long long tracked_task_count = 0;
  long long entry_count = 0;
  std::optional<domain::EstimateBias> bias;
  std::vector<domain::TaskEffort> comparisons;
  std::vector<store::TimeEntryRow> recent;
  std::vector<domain::DayTotal> days;
};
void write_time_stats(JsonWriter& out, const TimeStatsView& view);

// A task of the queue: the Task record with its list's name, the reasons and the score.
void write_focus_task(JsonWriter& out, const store::TaskRead& task,
                      const std::optional<std::string>& list_name,
                      const domain::RankedTask& ranked);

}  // namespace tuvo::api

namespace tuvo::records {

// The schemas of the records above that are not described from a table.
void add_time_schemas(nlohmann::json& schemas);

}  // namespace tuvo::records
