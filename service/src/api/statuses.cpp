// Workflow statuses, global and per list. A set (one list's statuses, or the global ones) keeps at
// most one completed column: marking one clears the others. Deleting a status moves its tasks to
// `reassignTo` (and to the list `moveToList`) when given; otherwise they keep their list and lose
// the status.
#include <cmath>

#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"
#include "util/crypto.hpp"
#include "util/text.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxStatusName = 100;

const nlohmann::json* find(const nlohmann::json& body, std::string_view field) {
  const auto it = body.find(field);
  return it == body.end() ? nullptr : &*it;
}

std::string status_name(const nlohmann::json& value) {
  if (!value.is_string()) invalid_field("name", "\"name\" must be a string.");
  std::string name{trim(value.get_ref<const std::string&>())};
  if (name.empty()) invalid_field("name", "A column needs a name.");
  if (utf8_length(name) > kMaxStatusName) {
    invalid_field("name", "A column name must be at most 100 characters.");
  }
  return name;
}

std::optional<std::string> status_colour(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || !is_hex_colour(value.get_ref<const std::string&>())) {
    invalid_field("color", "\"color\" must be \"#\" and six hexadecimal digits, or null.");
  }
  return value.get<std::string>();
}

std::optional<std::string> canonical_key(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxStatusName) {
    invalid_field("canonicalKey", "\"canonicalKey\" must be a short string or null.");
  }
  std::string key{trim(value.get_ref<const std::string&>())};
  if (key.empty()) return std::nullopt;
  return key;
}

bool completed_flag(const nlohmann::json& value) {
  if (!value.is_boolean()) invalid_field("isCompleted", "\"isCompleted\" must be true or false.");
  return value.get<bool>();
}

http::Response get_statuses(Context& ctx) {
  ensure_default_statuses(ctx);
  const auto list_id = ctx.query("listId");
  const auto out = ctx.deps().db.read([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    if (list_id && !list_id->empty()) owned_list(sql, user, *list_id);
    nlohmann::json array = nlohmann::json::array();
    for (const auto& s : store::statuses_of_owner(sql, user)) {
      // For one list: its own statuses and the global ones its board falls back to.
      if (list_id && !list_id->empty() && s.list_id && s.list_id != list_id) continue;
      array.push_back(status_record(s));
    }
    return array;
  });
  return http::Response::json(out);
}

http::Response create_status(Context& ctx) {
  ensure_default_statuses(ctx);
  const auto& body = ctx.body();
  store::StatusRow row;
  row.name = status_name(require_present(body, "name"));
  if (const auto* v = find(body, "color")) row.color = status_colour(*v);
  if (const auto* v = find(body, "canonicalKey")) row.canonical_key = canonical_key(*v);
  if (const auto* v = find(body, "isCompleted")) row.is_completed = completed_flag(*v);
  const auto list_id = optional_string(body, "listId");
  row.id = new_uuid();
  row.owner_id = ctx.user_id();
  row.created_at = row.updated_at = now_instant();
  const auto status = ctx.deps().db.write([&](soci::session& sql) {
    if (list_id) row.list_id = owned_list(sql, row.owner_id, *list_id).id;
    const auto max = store::max_status_position(sql, row.owner_id, row.list_id);
    row.position = max ? std::floor(*max) + 1 : 0;
    store::insert_status(sql, row);
    if (row.is_completed) store::clear_other_completed(sql, row, row.updated_at);
    return row;
  });
  ctx.publish(events::scope::statuses);
  return http::Response::json(201, status_record(status));
}

http::Response update_status(Context& ctx) {
  const auto& body = ctx.body();
  const auto status = ctx.deps().db.write([&](soci::session& sql) {
    auto row = owned_status(sql, ctx.user_id(), ctx.param("id"));
    if (const auto* v = find(body, "name")) row.name = status_name(*v);
    if (const auto* v = find(body, "color")) row.color = status_colour(*v);
    if (const auto* v = find(body, "canonicalKey")) row.canonical_key = canonical_key(*v);
    if (const auto* v = find(body, "isCompleted")) row.is_completed = completed_flag(*v);
    if (const auto* v = find(body, "position")) {
      if (!v->is_number() || !std::isfinite(v->get<double>())) {
        invalid_field("position", "\"position\" must be a number.");
      }
      row.position = v->get<double>();
    }
    row.updated_at = now_instant();
    store::update_status(sql, row);
    if (row.is_completed) store::clear_other_completed(sql, row, row.updated_at);
    return row;
  });
  ctx.publish(events::scope::statuses);
  return http::Response::json(status_record(status));
}

http::Response delete_status(Context& ctx) {
  const auto reassign_to = ctx.query("reassignTo");
  const auto move_to_list = ctx.query("moveToList");
  bool tasks_changed = false;
  ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    const auto status = owned_status(sql, user, ctx.param("id"));
    std::optional<store::StatusRow> target;
    if (reassign_to && !reassign_to->empty()) {
      target = owned_status(sql, user, *reassign_to);
      if (target->id == status.id) {
        throw http::ApiError::bad_request("INVALID_QUERY",
                                          "A column's tasks can't be moved into the same column.",
                                          nlohmann::json{{"field", "reassignTo"}});
      }
    }
    std::optional<std::string> list;
    if (move_to_list && !move_to_list->empty()) list = task_list(sql, user, *move_to_list).id;

    const auto now = now_instant();
    for (auto& read : store::tasks_with_status(sql, user, status.id)) {
      store::TaskRow& task = read.task;
      if (list && task.list_id != list) {
        store::move_subtree_list(sql, user, task.id, task.list_id, list, now);
        task.list_id = list;
        // A subtask moved away from its parent's list becomes a top-level task there.
        if (task.parent_task_id && read.parent_list_id != list) task.parent_task_id.reset();
      }
      task.status_id = target ? std::optional(target->id) : std::nullopt;
      task.updated_at = now;
      store::update_task(sql, task);
      tasks_changed = true;
    }
    store::delete_status(sql, user, status.id);
  });
  ctx.publish(events::scope::statuses);
  if (tasks_changed) ctx.publish(events::scope::tasks);
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  router.get("/statuses", get_statuses).returns_list("Status");
  router.post("/statuses", create_status).returns("Status");
  router.patch("/statuses/:id", update_status).returns("Status");
  router.del("/statuses/:id", delete_status);
}

}  // namespace

TUVO_API_AREA(statuses, register_routes);

}  // namespace tuvo::api
