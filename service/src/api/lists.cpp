// Lists and folders: the tree, the archived tree, create, settings, move, workspace, archive and
// delete. A list created under a parent takes the parent's workspace; a folder holds no tasks of
// its own; deleting a list deletes everything inside it.
#include <algorithm>

#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "domain/forest.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "records/list_tree.hpp"
#include "records/task_input.hpp"
#include "store/database.hpp"
#include "store/tasks.hpp"
#include "store/workspaces.hpp"
#include "util/crypto.hpp"
#include "util/text.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxListName = 200;
constexpr std::size_t kMaxIcon = 200;
constexpr std::size_t kMaxOutcome = 2000;

const nlohmann::json* find(const nlohmann::json& body, std::string_view field) {
  const auto it = body.find(field);
  return it == body.end() ? nullptr : &*it;
}

std::string list_name(const nlohmann::json& value) {
  if (!value.is_string()) invalid_field("name", "\"name\" must be a string.");
  std::string name{trim(value.get_ref<const std::string&>())};
  if (name.empty()) invalid_field("name", "A list needs a name.");
  if (utf8_length(name) > kMaxListName)
    invalid_field("name", "A list name must be at most 200 characters.");
  return name;
}

std::optional<std::string> colour(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || !is_hex_colour(value.get_ref<const std::string&>())) {
    invalid_field("color", "\"color\" must be \"#\" and six hexadecimal digits, or null.");
  }
  return value.get<std::string>();
}

std::optional<std::string> icon(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) invalid_field("icon", "\"icon\" must be a string or null.");
  std::string text{trim(value.get_ref<const std::string&>())};
  if (text.empty()) return std::nullopt;
  if (text.size() > kMaxIcon) invalid_field("icon", "\"icon\" is too long.");
  return text;
}

bool flag(const nlohmann::json& value, std::string_view field) {
  if (!value.is_boolean()) {
    std::string message(1, '"');
    message.append(field).append("\" must be true or false.");
    invalid_field(field, message);
  }
  return value.get<bool>();
}

bool is_project_status(std::string_view v) {
  return v == "planning" || v == "active" || v == "on_hold" || v == "someday" || v == "done";
}

// Answers the list as a ListNode with its nested lists and counts.
nlohmann::json list_record(soci::session& sql, const std::string& user, const std::string& id) {
  const auto lists = store::lists_of_owner(sql, user);
  return list_subtree(lists, store::open_task_counts(sql, user), id);
}

http::Response respond_with_list(Context& ctx, const std::string& id, int status = 200) {
  const auto node =
      ctx.deps().db.read([&](soci::session& sql) { return list_record(sql, ctx.user_id(), id); });
  return http::Response::json(status, node);
}

void publish_lists(const Context& ctx) { ctx.publish(events::scope::lists); }

// --- Handlers -------------------------------------------------------------------------------

http::Response get_tree(Context& ctx) {
  const auto tree = ctx.deps().db.read([&](soci::session& sql) {
    return active_list_tree(store::lists_of_owner(sql, ctx.user_id()),
                            store::open_task_counts(sql, ctx.user_id()));
  });
  return http::Response::json(tree);
}

http::Response get_archived(Context& ctx) {
  const auto tree = ctx.deps().db.read([&](soci::session& sql) {
    return archived_list_tree(store::lists_of_owner(sql, ctx.user_id()),
                              store::open_task_counts(sql, ctx.user_id()));
  });
  return http::Response::json(tree);
}

http::Response create_list(Context& ctx) {
  const auto& body = ctx.body();
  store::ListRow row;
  row.name = list_name(require_present(body, "name"));
  if (const auto* v = find(body, "isFolder")) row.is_folder = flag(*v, "isFolder");
  if (const auto* v = find(body, "isProject")) row.is_project = flag(*v, "isProject");
  if (const auto* v = find(body, "color")) row.color = colour(*v);
  if (const auto* v = find(body, "icon")) row.icon = icon(*v);
  const auto parent_id = optional_string(body, "parentListId");
  const auto workspace_id = optional_string(body, "workspaceId");
  const auto now = now_instant();
  row.id = new_uuid();
  row.owner_id = ctx.user_id();
  row.created_at = now;
  row.updated_at = now;
  ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    double max = -1;
    if (parent_id) {
      const auto parent = owned_list(sql, user, *parent_id);
      check_list_depth(store::lists_of_owner(sql, user), parent.id, 1);
      row.parent_id = parent.id;
      row.workspace_id = parent.workspace_id;
    } else if (workspace_id) {
      if (!store::can_use_workspace(sql, user, *workspace_id)) {
        throw http::ApiError::not_found("Workspace not found.");
      }
      row.workspace_id = workspace_id;
    } else {
      row.workspace_id = store::personal_workspace_id(sql, user);
    }
    for (const auto& l : store::lists_of_owner(sql, user)) {
      if (l.parent_id == row.parent_id) max = std::max(max, l.position);
    }
    row.position = std::floor(max) + 1;
    store::insert_list(sql, row);
  });
  publish_lists(ctx);
  return respond_with_list(ctx, row.id, 201);
}

http::Response update_list(Context& ctx) {
  const auto& body = ctx.body();
  ctx.deps().db.write([&](soci::session& sql) {
    auto row = owned_list(sql, ctx.user_id(), ctx.param("id"));
    if (const auto* v = find(body, "name")) row.name = list_name(*v);
    if (const auto* v = find(body, "color")) row.color = colour(*v);
    if (const auto* v = find(body, "icon")) row.icon = icon(*v);
    if (const auto* v = find(body, "moveCompletedToStatus")) {
      row.move_completed_to_status = flag(*v, "moveCompletedToStatus");
    }
    if (const auto* v = find(body, "notifyTaskAdded")) {
      row.notify_task_added = flag(*v, "notifyTaskAdded");
    }
    if (const auto* v = find(body, "notifyTaskCompleted")) {
      row.notify_task_completed = flag(*v, "notifyTaskCompleted");
    }
    if (const auto* v = find(body, "isProject")) row.is_project = flag(*v, "isProject");
    if (const auto* v = find(body, "outcome")) {
      if (v->is_null()) {
        row.outcome.clear();
      } else if (!v->is_string() || utf8_length(v->get_ref<const std::string&>()) > kMaxOutcome) {
        invalid_field("outcome", "\"outcome\" must be text of at most 2000 characters.");
      } else {
        row.outcome = v->get<std::string>();
      }
    }
    if (const auto* v = find(body, "projectStatus")) {
      if (!v->is_string() || !is_project_status(v->get_ref<const std::string&>())) {
        invalid_field("projectStatus",
                      "\"projectStatus\" must be \"planning\", \"active\","
                      " \"on_hold\", \"someday\" or \"done\".");
      }
      row.project_status = v->get<std::string>();
    }
    if (const auto goal = nullable_string(body, "goalId")) {
      row.goal_id = goal->has_value() && !(*goal)->empty()
                        ? std::optional(owned_goal_id(sql, ctx.user_id(), **goal))
                        : std::nullopt;
    }
    row.updated_at = now_instant();
    store::update_list(sql, row);
  });
  publish_lists(ctx);
  return respond_with_list(ctx, ctx.param("id"));
}

http::Response move_list(Context& ctx) {
  const auto& body = ctx.body();
  const auto parent_id = nullable_string(body, "parentListId");
  if (!parent_id) require_present(body, "parentListId");
  std::optional<long long> index;
  if (const auto* v = find(body, "position"); v != nullptr && !v->is_null()) {
    if (!v->is_number_integer()) invalid_field("position", "\"position\" must be a whole number.");
    index = v->get<long long>();
  }
  ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto moved = owned_list(sql, user, ctx.param("id"));
    const auto lists = store::lists_of_owner(sql, user);
    std::optional<store::ListRow> parent;
    if (*parent_id) {
      parent = owned_list(sql, user, **parent_id);
      const auto inside = nested_list_ids(lists, moved.id);
      if (std::find(inside.begin(), inside.end(), parent->id) != inside.end()) {
        throw http::ApiError::bad_request("INVALID_PARENT", "A list can't be moved inside itself.",
                                          nlohmann::json{{"field", "parentListId"}});
      }
      check_list_depth(lists, parent->id, list_height(lists, moved.id));
    }
    const std::optional<std::string> new_parent = parent ? std::optional(parent->id) : std::nullopt;
    std::vector<std::string> siblings;
    for (const auto& l : lists) {
      if (l.parent_id == new_parent && l.id != moved.id) siblings.push_back(l.id);
    }
    const auto order = domain::insertAt(std::move(siblings), moved.id, index);
    const auto now = now_instant();
    for (std::size_t i = 0; i < order.size(); ++i) {
      store::set_list_place(sql, order[i], new_parent, static_cast<double>(i), now);
    }
    if (parent && parent->workspace_id != moved.workspace_id) {
      for (const auto& id : nested_list_ids(lists, moved.id)) {
        store::set_list_workspace(sql, id, parent->workspace_id, now);
      }
    }
  });
  publish_lists(ctx);
  return respond_with_list(ctx, ctx.param("id"));
}

http::Response assign_workspace(Context& ctx) {
  const auto workspace_id = require_string(ctx.body(), "workspaceId");
  ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto list = owned_list(sql, user, ctx.param("id"));
    if (!store::can_use_workspace(sql, user, workspace_id)) {
      throw http::ApiError::not_found("Workspace not found.");
    }
    if (list.parent_id) {
      throw http::ApiError::bad_request(
          "NOT_TOP_LEVEL",
          "Only a top-level list can move to another workspace; its nested lists"
          " go with it.");
    }
    const auto now = now_instant();
    for (const auto& id : nested_list_ids(store::lists_of_owner(sql, user), list.id)) {
      store::set_list_workspace(sql, id, workspace_id, now);
    }
  });
  publish_lists(ctx);
  ctx.publish(events::scope::workspaces);
  return respond_with_list(ctx, ctx.param("id"));
}

http::Response archive_list(Context& ctx) {
  const auto archived = optional_bool(ctx.body(), "isArchived");
  if (!archived) require_present(ctx.body(), "isArchived");
  ctx.deps().db.write([&](soci::session& sql) {
    auto row = owned_list(sql, ctx.user_id(), ctx.param("id"));
    row.archived = *archived;
    row.updated_at = now_instant();
    store::update_list(sql, row);
  });
  publish_lists(ctx);
  return respond_with_list(ctx, ctx.param("id"));
}

http::Response delete_list(Context& ctx) {
  ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto list = owned_list(sql, user, ctx.param("id"));
    store::tombstone_tasks_of_lists(sql, user, list.id, now_instant());
    store::delete_list(sql, user, list.id);
  });
  publish_lists(ctx);
  ctx.publish(events::scope::tasks);
  ctx.publish(events::scope::statuses);
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  router.get("/lists/tree", get_tree)
      .returns_list("ListNode")
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
  router.get("/lists/archived", get_archived)
      .returns_list("ListNode")
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
  router.post("/lists", create_list).returns("ListNode");
  router.patch("/lists/:id", update_list).returns("ListNode");
  router.del("/lists/:id", delete_list);
  router.post("/lists/:id/move", move_list).returns("ListNode");
  router.post("/lists/:id/workspace", assign_workspace).returns("ListNode");
  router.post("/lists/:id/archive", archive_list).returns("ListNode");
}

}  // namespace

TUVO_API_AREA(lists, register_routes);

}  // namespace tuvo::api
