// Tasks: reads (flat with smart filters, trees, one task, a subtree) and writes (create, update,
// delete, subtasks, reparent, reorder, next action, complete).
//
// Client-minted ids are kept; a repeated create with the same id answers the existing task; a
// repeated delete answers ok; an update of a deleted task answers 404 and changes nothing.
#include <algorithm>
#include <set>
#include <unordered_set>

#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "commands/task_ops.hpp"
#include "domain/forest.hpp"
#include "domain/smart_filter.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxReorder = 10000;

void publish_tasks(const Context& ctx) { ctx.publish(events::scope::tasks); }

// --- Reads ----------------------------------------------------------------------------------

http::Response get_tasks(Context& ctx) {
  const auto tz_offset = query_tz_offset(ctx);
  std::optional<domain::SmartFilter> filter;
  if (const auto name = ctx.query("filter"); name && !name->empty()) {
    filter = domain::parseSmartFilter(*name);
    if (!filter) {
      throw http::ApiError::bad_request("UNKNOWN_FILTER",
                                        "There is no filter called \"" + *name + "\".",
                                        nlohmann::json{{"field", "filter"}});
    }
  }
  const bool include_completed = query_bool(ctx, "includeCompleted", false);
  const bool include_hidden = query_bool(ctx, "includeHidden", false);
  const auto list_id = ctx.query("listId");
  const domain::Zone zone = zone_for_read(ctx, tz_offset);
  const auto query =
      domain::filterQuery(filter, zone, domain::nowInstant(), include_completed, include_hidden);
  const auto rows = ctx.deps().db.read([&](soci::session& sql) {
    std::optional<std::string> list;
    if (list_id && !list_id->empty()) list = owned_list(sql, ctx.user_id(), *list_id).id;
    return store::tasks_matching(sql, ctx.user_id(), query, list);
  });
  return tasks_response(rows);
}

http::Response get_tree(Context& ctx) {
  const auto list_id = ctx.query("listId");
  const auto scope = ctx.query("scope").value_or("list");
  if (scope != "list" && scope != "nested" && !scope.empty()) {
    throw http::ApiError::bad_request("INVALID_QUERY", "\"scope\" must be \"list\" or \"nested\".",
                                      nlohmann::json{{"field", "scope"}});
  }
  const bool include_completed = query_bool(ctx, "includeCompleted", false);
  const bool include_hidden = query_bool(ctx, "includeHidden", false);
  const auto now = domain::formatInstant(domain::nowInstant());

  std::vector<store::TaskRead> rows;
  std::unordered_set<std::string> scope_lists;
  const bool whole_account = !list_id || list_id->empty();
  ctx.deps().db.read([&](soci::session& sql) {
    store::TaskScope read;
    if (!whole_account) {
      if (scope == "nested") {
        const auto lists = store::lists_of_owner(sql, ctx.user_id());
        if (std::none_of(lists.begin(), lists.end(),
                         [&](const store::ListRow& l) { return l.id == *list_id; })) {
          throw http::ApiError::not_found("List not found.");
        }
        read.lists = nested_list_ids(lists, *list_id);
      } else {
        read.lists = {owned_list(sql, ctx.user_id(), *list_id).id};
      }
      scope_lists.insert(read.lists->begin(), read.lists->end());
    }
    read.open_only = !include_completed;
    if (!include_hidden) read.visible_at = now;
    rows = store::tasks_in_scope(sql, ctx.user_id(), read);
  });

  // A subtask whose parent is in scope but filtered out goes with its parent; one whose parent
  // lives outside the scope is a root of this tree.
  auto forest_rows = task_forest_rows(rows);
  std::unordered_set<std::string_view> present;
  for (const auto& row : rows) present.insert(row.task.id);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& task = rows[i].task;
    if (!task.parent_task_id || present.count(*task.parent_task_id)) continue;
    const auto& parent_list = rows[i].parent_list_id;
    const bool parent_in_scope =
        whole_account || (parent_list && scope_lists.count(*parent_list) > 0);
    if (parent_in_scope) forest_rows[i].included = false;
  }
  return task_tree_response(rows, domain::buildForest(forest_rows));
}

http::Response get_task(Context& ctx) {
  const auto task = ctx.deps().db.read(
      [&](soci::session& sql) { return owned_task(sql, ctx.user_id(), ctx.param("id")); });
  return task_response(task);
}

http::Response get_subtree(Context& ctx) {
  const auto rows = ctx.deps().db.read([&](soci::session& sql) {
    owned_task(sql, ctx.user_id(), ctx.param("id"));
    return store::read_subtree(sql, ctx.user_id(), ctx.param("id"));
  });
  const auto forest = domain::buildForest(task_forest_rows(rows));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].task.id != ctx.param("id")) continue;
    JsonWriter out(rows.size() * 620 + 2);
    write_task_node(out, rows, forest, i);
    return json_text(out.take());
  }
  throw http::ApiError::not_found("Task not found.");
}

// --- Writes ---------------------------------------------------------------------------------

// POST /tasks and POST /tasks/:parentId/subtasks.
http::Response create(Context& ctx, const std::optional<std::string>& forced_parent) {
  const auto& body = ctx.body();
  const auto id = read_task_id(body);
  const auto fields = read_task_fields(body);
  if (!fields.title) require_string(body, "title");
  const WriteClock clock;
  bool created = false;
  const auto task = ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    if (id) {
      if (auto existing = store::find_task(sql, user, *id)) return std::move(*existing);
      if (const auto owner = store::task_owner(sql, *id)) {
        if (*owner == user) {
          throw http::ApiError::conflict("TASK_DELETED", "This task was deleted.");
        }
        throw http::ApiError::conflict("ID_TAKEN", "This id is already in use.");
      }
    }
    store::TaskRow row;
    row.id = id.value_or(new_uuid());
    row.owner_id = user;
    row.created_at = clock.text;
    row.updated_at = clock.text;
    Placement placement;
    placement.parent = forced_parent ? std::optional(Nullable<std::string>{*forced_parent})
                                     : fields.parent_task_id;
    placement.list = fields.list_id;
    place_task(sql, user, row, placement, true, clock);
    apply_fields(sql, user, row, fields);
    if (fields.completed_at && *fields.completed_at) {
      row.completed_at = **fields.completed_at;
    } else if (fields.completed.value_or(false)) {
      row.completed_at = clock.text;
    }
    store::insert_task(sql, row);
    created = true;
    return owned_task(sql, user, row.id);
  });
  if (created) publish_tasks(ctx);
  return task_response(task, created ? 201 : 200);
}

http::Response create_task(Context& ctx) { return create(ctx, std::nullopt); }
http::Response create_subtask(Context& ctx) { return create(ctx, ctx.param("id")); }

http::Response update_task(Context& ctx) {
  const auto fields = read_task_fields(ctx.body());
  const WriteClock clock;
  const auto task = ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    store::TaskRow row = owned_task(sql, user, ctx.param("id")).task;
    if (fields.parent_task_id || fields.list_id || fields.position) {
      Placement placement;
      placement.parent = fields.parent_task_id;
      placement.list = fields.list_id;
      placement.position = fields.position;
      place_task(sql, user, row, placement, false, clock);
    }
    apply_fields(sql, user, row, fields);
    std::optional<bool> completed = fields.completed;
    if (!completed && fields.completed_at) completed = fields.completed_at->has_value();
    if (completed) {
      if (*completed) {
        complete_task(ctx, sql, row, clock);
      } else {
        reopen_task(sql, row, clock);
      }
    }
    row.updated_at = clock.text;
    store::update_task(sql, row);
    return owned_task(sql, user, row.id);
  });
  publish_tasks(ctx);
  return task_response(task);
}

http::Response delete_task(Context& ctx) {
  const WriteClock clock;
  const bool deleted = ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto& id = ctx.param("id");
    if (store::find_task(sql, user, id)) {
      store::delete_task_subtree(sql, user, id, clock.text);
      return true;
    }
    if (store::is_tombstoned(sql, user, id)) return false;
    throw http::ApiError::not_found("Task not found.");
  });
  if (deleted) publish_tasks(ctx);
  return http::Response::ok();
}

http::Response reparent(Context& ctx) {
  const auto& body = ctx.body();
  const auto fields = read_task_fields(body);
  std::optional<long long> index;
  if (const auto it = body.find("position"); it != body.end() && !it->is_null()) {
    if (!it->is_number_integer()) invalid_field("position", "\"position\" must be a whole number.");
    index = it->get<long long>();
  }
  const WriteClock clock;
  const auto task = ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    store::TaskRow row = owned_task(sql, user, ctx.param("id")).task;
    Placement placement;
    placement.parent = fields.parent_task_id;
    placement.list = fields.list_id;
    placement.index = index;
    place_task(sql, user, row, placement, false, clock);
    row.updated_at = clock.text;
    store::update_task(sql, row);
    return owned_task(sql, user, row.id);
  });
  publish_tasks(ctx);
  return task_response(task);
}

http::Response reorder(Context& ctx) {
  const auto& ids = require_present(ctx.body(), "ids");
  if (!ids.is_array()) invalid_field("ids", "\"ids\" must be an array of task ids.");
  if (ids.size() > kMaxReorder)
    invalid_field("ids", "At most 10000 tasks can be reordered at once.");
  std::vector<std::string> order;
  std::set<std::string> seen;
  for (const auto& id : ids) {
    if (!id.is_string()) invalid_field("ids", "\"ids\" must be an array of task ids.");
    if (!seen.insert(id.get<std::string>()).second) {
      invalid_field("ids", "\"ids\" lists a task twice.");
    }
    order.push_back(id.get<std::string>());
  }
  ctx.deps().db.write([&](soci::session& sql) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      owned_task(sql, ctx.user_id(), order[i]);
      store::set_task_position(sql, order[i], static_cast<double>(i));
    }
  });
  if (!order.empty()) publish_tasks(ctx);
  return http::Response::ok();
}

http::Response set_next_action(Context& ctx) {
  const auto& value = require_present(ctx.body(), "isNextAction");
  if (!value.is_boolean()) invalid_field("isNextAction", "\"isNextAction\" must be true or false.");
  const WriteClock clock;
  const auto task = ctx.deps().db.write([&](soci::session& sql) {
    store::TaskRow row = owned_task(sql, ctx.user_id(), ctx.param("id")).task;
    row.is_next_action = value.get<bool>();
    row.updated_at = clock.text;
    store::update_task(sql, row);
    return owned_task(sql, ctx.user_id(), row.id);
  });
  publish_tasks(ctx);
  return task_response(task);
}

http::Response complete(Context& ctx) {
  const bool completed = optional_bool(ctx.body_or_empty(), "completed").value_or(true);
  const WriteClock clock;
  bool changed = false;
  const auto task = ctx.deps().db.write([&](soci::session& sql) {
    store::TaskRow row = owned_task(sql, ctx.user_id(), ctx.param("id")).task;
    changed = completed ? complete_task(ctx, sql, row, clock) : reopen_task(sql, row, clock);
    if (changed) {
      row.updated_at = clock.text;
      store::update_task(sql, row);
    }
    return owned_task(sql, ctx.user_id(), row.id);
  });
  if (changed) publish_tasks(ctx);
  return task_response(task);
}

void register_routes(Router& router, Deps&) {
  router.get("/tasks", get_tasks).returns_list("Task");
  router.get("/tasks/tree", get_tree).returns_list("TaskNode");
  router.post("/tasks/reorder", reorder);
  router.post("/tasks", create_task).returns("Task");
  router.get("/tasks/:id", get_task).returns("Task");
  router.patch("/tasks/:id", update_task).returns("Task");
  router.del("/tasks/:id", delete_task);
  router.get("/tasks/:id/subtree", get_subtree).returns("TaskNode");
  router.post("/tasks/:id/subtasks", create_subtask).returns("Task");
  router.post("/tasks/:id/reparent", reparent).returns("Task");
  router.post("/tasks/:id/next-action", set_next_action).returns("Task");
  router.post("/tasks/:id/complete", complete).returns("Task");
}

}  // namespace

TUVO_API_AREA(tasks, register_routes);

}  // namespace tuvo::api
