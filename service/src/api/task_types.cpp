// The user's task-type registry (the rules are the commands', commands/task_types.hpp).
#include <cmath>

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "commands/task_types.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

// Applied to the trimmed name through utf8_length, so blanks around a name don't use up the limit.
// The message in type_name spells the number out and has to change with it.
constexpr std::size_t kMaxTypeName = 100;

// The type is checked before get_ref, which throws a JSON library error on anything but a string.
// A name made only of blanks is empty after trimming and is refused like an empty one.
std::string type_name(const nlohmann::json& value) {
  if (!value.is_string()) invalid_field("name", "\"name\" must be a string.");
  std::string name{trim(value.get_ref<const std::string&>())};
  if (name.empty()) invalid_field("name", "A task type needs a name.");
  if (utf8_length(name) > kMaxTypeName) {
    invalid_field("name", "A task type name must be at most 100 characters.");
  }
  return name;
}

// The colour is kept exactly as sent: unlike the name it is not trimmed, and its letter case is
// not changed.
std::string type_colour(const nlohmann::json& value) {
  if (!value.is_string() || !is_hex_colour(value.get_ref<const std::string&>())) {
    invalid_field("color", "\"color\" must be \"#\" and six hexadecimal digits.");
  }
  return value.get<std::string>();
}

// Null is a valid answer and gives nullopt, for a type without a best time. The comparison is
// exact, so "Morning" is refused.
std::optional<std::string> best_time(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || !(value == "morning" || value == "afternoon" || value == "evening")) {
    invalid_field("bestTime",
                  "\"bestTime\" must be \"morning\", \"afternoon\", \"evening\" or null.");
  }
  return value.get<std::string>();
}

// Name and colour are required and are checked in this order, so a body lacking both gets the
// error about the name. A missing bestTime leaves the member at its default.
commands::NewTaskType new_type(const nlohmann::json& body) {
  commands::NewTaskType type;
  type.name = type_name(require_present(body, "name"));
  type.color = type_colour(require_present(body, "color"));
  if (const auto* v = find_field(body, "bestTime")) type.best_time = best_time(*v);
  return type;
}

// A field missing from the body leaves its member of the patch unset. Fields that are present go
// through the same checks as on creation, so an update can't store a name or colour that creation
// would refuse.
commands::TaskTypePatch type_patch(const nlohmann::json& body) {
  commands::TaskTypePatch patch;
  if (const auto* v = find_field(body, "name")) patch.name = type_name(*v);
  if (const auto* v = find_field(body, "color")) patch.color = type_colour(*v);
  if (const auto* v = find_field(body, "bestTime")) patch.best_time = best_time(*v);
  if (const auto* v = find_field(body, "position")) {
    // Whole and fractional numbers both pass: 2 becomes 2.0 and 1.5 stays 1.5. A number in quotes
    // is refused.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      invalid_field("position", "\"position\" must be a number.");
    }
    patch.position = v->get<double>();
  }
  return patch;
}

http::Response get_task_types(Context& ctx) {
  const auto rows = ctx.deps().db.read(
      [&](soci::session& sql) { return store::task_types_of_owner(sql, ctx.user_id()); });
  nlohmann::json out = nlohmann::json::array();
  for (const auto& row : rows) out.push_back(task_type_record(row));
  return http::Response::json(out);
}

http::Response create_task_type(Context& ctx) {
  const auto type = commands::create_task_type(ctx.actor(), new_type(ctx.body()));
  return http::Response::json(201, task_type_record(type));
}

http::Response update_task_type(Context& ctx) {
  // The order matters: a body that is not a JSON object is refused here, then the ownership read
  // runs only for the error it may throw, and the fields are checked last, in type_patch.
  const auto& body = ctx.body();
  // Another account's type answers 404 whatever the body holds.
  ctx.deps().db.read(
      [&](soci::session& sql) { reads::owned_task_type(sql, ctx.user_id(), ctx.param("id")); });
  const auto type = commands::update_task_type(ctx.actor(), ctx.param("id"), type_patch(body));
  return http::Response::json(task_type_record(type));
}

http::Response delete_task_type(Context& ctx) {
  commands::delete_task_type(ctx.actor(), ctx.param("id"));
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  // Task types have no scope of their own here: the list is validated by the tasks scope. It is
  // not marked Time::Dependent because it is built from stored rows alone.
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
