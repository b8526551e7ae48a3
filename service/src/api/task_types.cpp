// The user's task-type registry. Names are unique per user (without regard to case). Renaming a
// type renames it on the tasks that use it; deleting one leaves those tasks' `type` as it was (a
// task may name a type that no longer exists).
#include <cmath>

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"
#include "store/task_types.hpp"
#include "util/crypto.hpp"
#include "util/text.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

constexpr std::size_t kMaxTypeName = 100;

const nlohmann::json* find(const nlohmann::json& body, std::string_view field) {
  const auto it = body.find(field);
  return it == body.end() ? nullptr : &*it;
}

std::string type_name(const nlohmann::json& value) {
  if (!value.is_string()) invalid_field("name", "\"name\" must be a string.");
  std::string name{trim(value.get_ref<const std::string&>())};
  if (name.empty()) invalid_field("name", "A task type needs a name.");
  if (utf8_length(name) > kMaxTypeName) {
    invalid_field("name", "A task type name must be at most 100 characters.");
  }
  return name;
}

std::string type_colour(const nlohmann::json& value) {
  if (!value.is_string() || !is_hex_colour(value.get_ref<const std::string&>())) {
    invalid_field("color", "\"color\" must be \"#\" and six hexadecimal digits.");
  }
  return value.get<std::string>();
}

std::optional<std::string> best_time(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || !(value == "morning" || value == "afternoon" || value == "evening")) {
    invalid_field("bestTime",
                  "\"bestTime\" must be \"morning\", \"afternoon\", \"evening\" or null.");
  }
  return value.get<std::string>();
}

void ensure_unique(soci::session& sql, const std::string& user, const std::string& name,
                   const std::string& self) {
  const auto other = store::task_type_named(sql, user, name);
  if (other && *other != self) {
    throw http::ApiError::conflict("DUPLICATE_NAME", "A task type with this name already exists.");
  }
}

http::Response get_task_types(Context& ctx) {
  const auto rows = ctx.deps().db.read(
      [&](soci::session& sql) { return store::task_types_of_owner(sql, ctx.user_id()); });
  nlohmann::json out = nlohmann::json::array();
  for (const auto& row : rows) out.push_back(task_type_record(row));
  return http::Response::json(out);
}

http::Response create_task_type(Context& ctx) {
  const auto& body = ctx.body();
  store::TaskTypeRow row;
  row.name = type_name(require_present(body, "name"));
  row.color = type_colour(require_present(body, "color"));
  if (const auto* v = find(body, "bestTime")) row.best_time = best_time(*v);
  row.id = new_uuid();
  row.owner_id = ctx.user_id();
  row.created_at = row.updated_at = now_instant();
  const auto created = ctx.deps().db.write([&](soci::session& sql) {
    ensure_unique(sql, row.owner_id, row.name, row.id);
    const auto max = store::max_task_type_position(sql, row.owner_id);
    row.position = max ? std::floor(*max) + 1 : 0;
    store::insert_task_type(sql, row);
    return *store::find_task_type(sql, row.owner_id, row.id);
  });
  ctx.publish(events::scope::tasks);
  return http::Response::json(201, task_type_record(created));
}

http::Response update_task_type(Context& ctx) {
  const auto& body = ctx.body();
  const auto updated = ctx.deps().db.write([&](soci::session& sql) {
    const std::string& user = ctx.user_id();
    auto row = store::find_task_type(sql, user, ctx.param("id"));
    if (!row) throw http::ApiError::not_found("Task type not found.");
    const std::string old_name = row->name;
    if (const auto* v = find(body, "name")) row->name = type_name(*v);
    if (const auto* v = find(body, "color")) row->color = type_colour(*v);
    if (const auto* v = find(body, "bestTime")) row->best_time = best_time(*v);
    if (const auto* v = find(body, "position")) {
      if (!v->is_number() || !std::isfinite(v->get<double>())) {
        invalid_field("position", "\"position\" must be a number.");
      }
      row->position = v->get<double>();
    }
    ensure_unique(sql, user, row->name, row->id);
    row->updated_at = now_instant();
    store::update_task_type(sql, *row);
    if (row->name != old_name) {
      store::rename_type_on_tasks(sql, user, old_name, row->name, row->updated_at);
    }
    return *store::find_task_type(sql, user, row->id);
  });
  ctx.publish(events::scope::tasks);
  return http::Response::json(task_type_record(updated));
}

http::Response delete_task_type(Context& ctx) {
  ctx.deps().db.write([&](soci::session& sql) {
    if (!store::find_task_type(sql, ctx.user_id(), ctx.param("id"))) {
      throw http::ApiError::not_found("Task type not found.");
    }
    store::delete_task_type(sql, ctx.user_id(), ctx.param("id"));
  });
  ctx.publish(events::scope::tasks);
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  router.get("/task-types", get_task_types)
      .returns_list("TaskType")
      .validated_by({events::scope::tasks});
  router.post("/task-types", create_task_type).returns("TaskType");
  router.put("/task-types/:id", update_task_type).returns("TaskType");
  router.del("/task-types/:id", delete_task_type);
}

}  // namespace

TUVO_API_AREA(task_types, register_routes);

}  // namespace tuvo::api
