// Tasks: reads (flat with smart filters, trees, one task, a subtree) and writes (create, update,
// delete, subtasks, reparent, reorder, next action, complete); the rules are the commands'
// (commands/tasks.hpp).
#include <set>

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/remove_unreferenced_files.hpp"
#include "commands/tasks.hpp"
#include "commands/time_zone.hpp"
#include "domain/smart_filter.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "reads/owned.hpp"
#include "reads/tasks.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

// What a task record is built from: its own rows, its list's, its status's and the workspaces'.
const std::vector<std::string_view> kTaskFamilies{
    events::scope::tasks, events::scope::lists, events::scope::statuses, events::scope::workspaces};

// Bounds the work of one reorder request. The message in body_ids repeats the number.
constexpr std::size_t kMaxReorder = 10000;

// No filter in the query gives nullopt, which filterQuery takes as it is. An unknown name is an
// error, so a misspelt filter can't pass for an unfiltered list.
std::optional<domain::SmartFilter> query_filter(const Context& ctx) {
  const auto name = query_text(ctx, "filter");
  if (!name) return std::nullopt;
  const auto filter = domain::parseSmartFilter(*name);
  if (!filter) {
    throw http::ApiError::bad_request("UNKNOWN_FILTER",
                                      "There is no filter called \"" + *name + "\".",
                                      nlohmann::json{{"field", "filter"}});
  }
  return filter;
}

// Gives the ids in the order sent, which is the order asked for; the set only finds repeats. With
// ["b", "a", "b"] the third insert reports false and the request is refused. The whole array is
// checked before reorder_tasks runs, so a bad id late in it changes nothing. An empty array passes
// here and reaches the command.
std::vector<std::string> body_ids(const nlohmann::json& body) {
  const auto& ids = require_present(body, "ids");
  if (!ids.is_array()) invalid_field("ids", "\"ids\" must be an array of task ids.");
  // Checked before the loop, so an oversized array is refused without copying its ids.
  if (ids.size() > kMaxReorder)
    invalid_field("ids", "At most 10000 tasks can be reordered at once.");
  std::vector<std::string> order;
  std::set<std::string> seen;
  for (const auto& id : ids) {
    if (!id.is_string()) invalid_field("ids", "\"ids\" must be an array of task ids.");
    if (!seen.insert(id.get<std::string>()).second)
      invalid_field("ids", "\"ids\" lists a task twice.");
    order.push_back(id.get<std::string>());
  }
  return order;
}

// --- Reads ----------------------------------------------------------------------------------

http::Response get_tasks(Context& ctx) {
  // The query parameters are all read before the zone is remembered, so a request refused for a
  // bad parameter does not get as far as that step.
  const auto tz_offset = query_tz_offset(ctx);
  const auto filter = query_filter(ctx);
  const bool include_completed = query_bool(ctx, "includeCompleted", false);
  const bool include_hidden = query_bool(ctx, "includeHidden", false);
  const auto list_id = query_text(ctx, "listId");
  const auto zone = commands::remember_zone_for_read(ctx.actor(), tz_offset);
  // The filter is worked out once, before the read, from the reader's zone and a single current
  // instant, so all rows are judged against the same moment.
  const auto query =
      domain::filterQuery(filter, zone, domain::nowInstant(), include_completed, include_hidden);
  return tasks_response(ctx.deps().db.read([&](soci::session& sql) {
    return reads::filtered_tasks(sql, ctx.user_id(), query, list_id);
  }));
}

// Takes no smart filter and no time zone, only the list, the nesting scope and the two switches.
// The rows and the forest that arranges them come from one read and are written together, so they
// describe the same state.
http::Response get_tree(Context& ctx) {
  reads::TreeQuery query;
  query.list_id = query_text(ctx, "listId");
  query.nested = query_nested_scope(ctx);
  query.include_completed = query_bool(ctx, "includeCompleted", false);
  query.include_hidden = query_bool(ctx, "includeHidden", false);
  const auto tree = ctx.deps().db.read(
      [&](soci::session& sql) { return reads::task_tree(sql, ctx.user_id(), query); });
  return task_tree_response(tree.rows, tree.forest);
}

http::Response get_task(Context& ctx) {
  return task_response(ctx.deps().db.read(
      [&](soci::session& sql) { return reads::owned_task(sql, ctx.user_id(), ctx.param("id")); }));
}

http::Response get_subtree(Context& ctx) {
  const auto subtree = ctx.deps().db.read(
      [&](soci::session& sql) { return reads::task_subtree(sql, ctx.user_id(), ctx.param("id")); });
  // The size handed to the writer follows the number of rows: 10 rows give 10 * 620 + 2 = 6202.
  JsonWriter out(subtree.rows.size() * 620 + 2);
  write_task_node(out, subtree.rows, subtree.forest, subtree.root);
  return json_text(out.take());
}

// --- Writes ---------------------------------------------------------------------------------

// POST /tasks and POST /tasks/:id/subtasks.
http::Response create(Context& ctx, const std::optional<std::string>& parent_id) {
  // Both routes share this path and differ only in parent_id. The id and the fields are read and
  // checked before the command runs, so a refused body creates nothing.
  const auto& body = ctx.body();
  const auto id = read_task_id(body);
  const auto fields = read_task_fields(body);
  // read_task_fields also serves updates, where a title may be missing, so creation has to insist
  // on one itself. The call is made for its error and its result is not used.
  if (!fields.title) require_string(body, "title");
  const auto result = commands::create_task(ctx.actor(), id, fields, parent_id);
  // The command says whether it made the task. If not, the task it returns is answered with 200
  // instead of 201.
  return task_response(result.task, result.created ? 201 : 200);
}

http::Response create_task(Context& ctx) { return create(ctx, std::nullopt); }
// The parent is the task in the path, while create_task passes none.
http::Response create_subtask(Context& ctx) { return create(ctx, ctx.param("id")); }

// Only the fields read from the body go to the command. There is no demand for a title here,
// unlike in create.
http::Response update_task(Context& ctx) {
  const auto fields = read_task_fields(ctx.body());
  return task_response(commands::update_task(ctx.actor(), ctx.param("id"), fields));
}

http::Response delete_task(Context& ctx) {
  commands::delete_task(ctx.actor(), ctx.param("id"));
  // Has to come after the delete: before it, the task's own attachments would still count as
  // referenced and their files would stay.
  remove_unreferenced_files(ctx.deps().db, ctx.deps().attachments);
  return http::Response::ok();
}

// Uses the same field reader as create and update, so the new place is checked by the same rules.
// The position is optional; the command is given an empty index when it is missing.
http::Response reparent(Context& ctx) {
  const auto fields = read_task_fields(ctx.body());
  const auto index = optional_whole_number(ctx.body(), "position");  // among the new siblings
  return task_response(commands::reparent_task(ctx.actor(), ctx.param("id"), fields, index));
}

http::Response reorder(Context& ctx) {
  commands::reorder_tasks(ctx.actor(), body_ids(ctx.body()));
  return http::Response::ok();
}

http::Response set_next_action(Context& ctx) {
  const auto& value = require_present(ctx.body(), "isNextAction");
  // Only a JSON boolean will do; 1 and "true" are refused.
  if (!value.is_boolean()) invalid_field("isNextAction", "\"isNextAction\" must be true or false.");
  return task_response(commands::set_next_action(ctx.actor(), ctx.param("id"), value.get<bool>()));
}

http::Response complete(Context& ctx) {
  // A request without a body completes the task, because body_or_empty turns it into an empty
  // object and the missing field counts as true. {"completed": false} undoes the completion.
  const bool completed = optional_bool(ctx.body_or_empty(), "completed").value_or(true);
  return task_response(commands::complete_task(ctx.actor(), ctx.param("id"), completed));
}

void register_routes(Router& router, Deps&) {
  // Task reads are marked Time::Dependent because their answers can change with the clock while
  // the rows stay the same, as a filter worked out from the current instant does.
  router.get("/tasks", get_tasks).returns_list("Task").validated_by(kTaskFamilies, Time::Dependent);
  // This path also fits the pattern /tasks/:id, with "tree" as the id, and is registered ahead of
  // it.
  router.get("/tasks/tree", get_tree)
      .returns_list("TaskNode")
      .validated_by(kTaskFamilies, Time::Dependent);
  router.post("/tasks/reorder", reorder);
  router.post("/tasks", create_task).returns("Task");
  router.get("/tasks/:id", get_task).returns("Task").validated_by(kTaskFamilies, Time::Dependent);
  router.patch("/tasks/:id", update_task).returns("Task");
  router.del("/tasks/:id", delete_task);
  router.get("/tasks/:id/subtree", get_subtree)
      .returns("TaskNode")
      .validated_by(kTaskFamilies, Time::Dependent);
  router.post("/tasks/:id/subtasks", create_subtask).returns("Task");
  router.post("/tasks/:id/reparent", reparent).returns("Task");
  router.post("/tasks/:id/next-action", set_next_action).returns("Task");
  router.post("/tasks/:id/complete", complete).returns("Task");
}

}  // namespace

TUVO_API_AREA(tasks, register_routes);

}  // namespace tuvo::api
