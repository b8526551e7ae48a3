// The board read: the tasks of a list (scope "list"), of a list and its nested lists (scope
// "nested"), or of every list (no list), laid out in columns by status, by list, or by status in
// one swimlane per list. Cards are the tasks whose parent is not on the board; deferred tasks are
// left out; completed ones stay (the completed column shows them).
#include <unordered_set>

#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "domain/board_layout.hpp"
#include "domain/forest.hpp"
#include "http/api_error.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

void write_column(JsonWriter& out, const domain::BoardColumn& column) {
  out.begin_object();
  out.key("key").string(column.key);
  out.key("label").string(column.label);
  out.key("taskIds").begin_array();
  for (const auto& id : column.taskIds) out.string(id);
  out.end_array();
  out.key("isCompleted").boolean(column.isCompleted);
  if (column.statusId) out.key("statusId").string(*column.statusId);
  if (column.canonicalKey) out.key("canonicalKey").string(*column.canonicalKey);
  out.end_object();
}

void write_lane(JsonWriter& out, const domain::BoardLane& lane) {
  out.begin_object();
  out.key("key").string(lane.key);
  out.key("label").string(lane.label);
  out.key("cells").begin_object();
  for (const auto& [column, ids] : lane.cells) {
    out.key(column).begin_array();
    for (const auto& id : ids) out.string(id);
    out.end_array();
  }
  out.end_object();
  out.end_object();
}

http::Response get_board(Context& ctx) {
  const auto list_id = ctx.query("listId");
  const auto scope = ctx.query("scope").value_or("list");
  if (scope != "list" && scope != "nested" && !scope.empty()) {
    throw http::ApiError::bad_request("INVALID_QUERY", "\"scope\" must be \"list\" or \"nested\".",
                                      nlohmann::json{{"field", "scope"}});
  }
  const auto group_name = ctx.query("groupBy").value_or("status");
  const auto group = domain::parseBoardGroupBy(group_name.empty() ? "status" : group_name);
  if (!group) {
    throw http::ApiError::bad_request(
        "INVALID_QUERY", "\"groupBy\" must be \"status\", \"list\" or \"status_swimlane\".",
        nlohmann::json{{"field", "groupBy"}});
  }
  ensure_default_statuses(ctx);
  const bool whole_account = !list_id || list_id->empty();
  const auto now = domain::formatInstant(domain::nowInstant());

  domain::BoardInput input;
  input.groupBy = *group;
  std::vector<store::TaskRead> rows;
  ctx.deps().db.read([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto lists = store::lists_of_owner(sql, user);
    // The lists in scope, in display order; archived lists are left out of an account-wide board.
    std::vector<domain::ForestRow> forest_rows;
    for (const auto& l : lists) {
      forest_rows.push_back({l.id, l.parent_id, l.position, l.created_at, !l.archived});
    }
    std::unordered_set<std::string> in_scope;
    if (whole_account) {
      for (const auto& l : lists) in_scope.insert(l.id);
    } else {
      const auto list = owned_list(sql, user, *list_id);
      if (scope == "nested") {
        const auto ids = nested_list_ids(lists, list.id);
        in_scope.insert(ids.begin(), ids.end());
      } else {
        in_scope.insert(list.id);
        input.singleListId = list.id;
      }
      for (auto& row : forest_rows) row.included = true;
    }
    for (const auto& entry : domain::depthFirst(domain::buildForest(forest_rows))) {
      const auto& l = lists[entry.row];
      if (in_scope.count(l.id) && !l.is_folder) input.lists.push_back({l.id, l.name});
    }
    std::unordered_set<std::string> shown;
    for (const auto& l : input.lists) shown.insert(l.id);

    store::TaskScope read;
    read.lists = std::vector<std::string>(shown.begin(), shown.end());
    read.unfiled_too = whole_account;
    read.visible_at = now;
    read.list_order = true;
    for (auto& task : store::tasks_in_scope(sql, user, read)) {
      // A subtask is a card only when its parent is not on this board.
      const auto& parent_list = task.parent_list_id;
      const bool parent_on_board =
          task.task.parent_task_id &&
          ((parent_list && shown.count(*parent_list)) || (!parent_list && whole_account));
      if (!parent_on_board) rows.push_back(std::move(task));
    }
    input.statuses = status_infos(store::statuses_of_owner(sql, user));
  });

  input.tasks.reserve(rows.size());
  for (const auto& read : rows) {
    input.tasks.push_back({read.task.id, read.task.list_id, read.task.status_id, read.task.position,
                           read.task.created_at});
  }
  const auto layout = domain::layoutBoard(input);

  JsonWriter out(rows.size() * 700 + 256);
  out.begin_object();
  out.key("tasks").begin_array();
  for (const auto& read : rows) write_task(out, read);
  out.end_array();
  out.key("columns").begin_array();
  for (const auto& column : layout.columns) write_column(out, column);
  out.end_array();
  if (layout.swimlanes) {
    out.key("swimlanes").begin_array();
    for (const auto& lane : *layout.swimlanes) write_lane(out, lane);
    out.end_array();
  }
  out.end_object();
  return json_text(out.take());
}

void register_routes(Router& router, Deps&) { router.get("/board", get_board); }

}  // namespace

TUVO_API_AREA(board, register_routes);

}  // namespace tuvo::api
