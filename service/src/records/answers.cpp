/*
 * Writes the answers for boards, dashboards and project overviews. The first two may hold many
 * tasks and go piece by piece through a JsonWriter, whose begin and end calls must pair up in
 * nesting order, with each key written just before its value. The overview is small and is built
 * as a JSON value instead. Tasks on the board and the dashboard share write_task, so they have the
 * same form in both.
 */
#include "records/answers.hpp"

#include "api_core/json_writer.hpp"
#include "records/task_records.hpp"

namespace tuvo::api {

namespace {

// A column carries task ids, not tasks; a client finds the tasks themselves in the board's "tasks"
// array.
void write_column(JsonWriter& out, const domain::BoardColumn& column) {
  out.begin_object();
  out.key("key").string(column.key);
  out.key("label").string(column.label);
  out.key("taskIds").begin_array();
  for (const auto& id : column.taskIds) out.string(id);
  out.end_array();
  out.key("isCompleted").boolean(column.isCompleted);
  // Absent values leave their key out altogether; they are not written as null.
  if (column.statusId) out.key("statusId").string(*column.statusId);
  if (column.canonicalKey) out.key("canonicalKey").string(*column.canonicalKey);
  out.end_object();
}

void write_lane(JsonWriter& out, const domain::BoardLane& lane) {
  out.begin_object();
  out.key("key").string(lane.key);
  out.key("label").string(lane.label);
  // An object keyed by column, each holding the ids of the lane's tasks in that column.
  out.key("cells").begin_object();
  for (const auto& [column, ids] : lane.cells) {
    out.key(column).begin_array();
    for (const auto& id : ids) out.string(id);
    out.end_array();
  }
  out.end_object();
  out.end_object();
}

// Writes its own key, so it has to be called while an object is open.
void write_section(JsonWriter& out, std::string_view name, const reads::Dashboard& dashboard,
                   const reads::DashboardSection& section) {
  out.key(name).begin_array();
  // The section holds indexes into `candidates`, which must be the same dashboard's. A task that
  // is in two sections is written out in full in both.
  for (const auto index : section.tasks) write_task(out, dashboard.candidates[index]);
  out.end_array();
}

}  // namespace

http::Response board_response(const reads::Board& board) {
  // The size passed grows with the board: 10 cards give 10 * 700 + 256 = 7256.
  JsonWriter out(board.cards.size() * 700 + 256);
  out.begin_object();
  out.key("tasks").begin_array();
  for (const auto& read : board.cards) write_task(out, read);
  out.end_array();
  out.key("columns").begin_array();
  for (const auto& column : board.layout.columns) write_column(out, column);
  out.end_array();
  // Without swimlanes the key is missing, which differs from an empty array for a layout that has
  // them but no lanes.
  if (board.layout.swimlanes) {
    out.key("swimlanes").begin_array();
    for (const auto& lane : *board.layout.swimlanes) write_lane(out, lane);
    out.end_array();
  }
  out.end_object();
  return json_text(out.take());
}

http::Response dashboard_response(const reads::Dashboard& d) {
  JsonWriter out(4096);
  out.begin_object();
  write_section(out, "today", d, d.today);
  write_section(out, "overdue", d, d.overdue);
  write_section(out, "nextActions", d, d.next);
  // These come from the counts kept with each section, not from the length of the arrays written
  // above.
  out.key("counts").begin_object();
  out.key("today").integer(d.today.count);
  out.key("overdue").integer(d.overdue.count);
  out.key("nextActions").integer(d.next.count);
  out.key("openTotal").integer(d.totals.open);
  out.key("completedTotal").integer(d.totals.completed);
  out.end_object();
  out.key("stuckProjects").begin_array();
  for (const auto& p : d.stuck_projects) {
    out.begin_object();
    out.key("listId").string(p.listId);
    out.key("name").string(p.name);
    out.key("reason").string(p.reason);
    out.key("openCount").integer(p.openCount);
    out.end_object();
  }
  out.end_array();
  out.key("workByList").begin_array();
  for (const auto& w : d.work_by_list) {
    out.begin_object();
    out.key("listId").string(w.listId);
    out.key("name").string(w.name);
    out.key("total").integer(w.total);
    out.key("completed").integer(w.completed);
    out.end_object();
  }
  out.end_array();
  out.key("completionTrend").begin_array();
  for (const auto& day : d.completion_trend) {
    out.begin_object();
    out.key("date").string(day.date);
    out.key("completed").integer(day.completed);
    out.end_object();
  }
  out.end_array();
  out.end_object();
  return json_text(out.take());
}

// The percentage and the trend are worked out here from the raw counts, which are sent beside
// them.
http::Response project_overview_response(const domain::ProjectCounts& counts) {
  return http::Response::json(
      {{"totalTasks", counts.totalTasks},
       {"completedTasks", counts.completedTasks},
       {"percentComplete", domain::percentComplete(counts.completedTasks, counts.totalTasks)},
       {"overdueTasks", counts.overdueTasks},
       {"momentum",
        {{"trend", domain::momentumTrend(counts)},
         {"completedLast7", counts.completedLast7},
         {"completedPrev7", counts.completedPrev7}}}});
}

}  // namespace tuvo::api
