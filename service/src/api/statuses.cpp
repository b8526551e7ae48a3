// Workflow statuses, global and per list (the rules are the commands', commands/statuses.hpp).
#include <cmath>

#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/statuses.hpp"
#include "events/events.hpp"
#include "reads/owned.hpp"
#include "records/task_input.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

// Counts characters for a name but bytes for a canonical key. The name's error message spells out
// 100, so change both together.
constexpr std::size_t kMaxStatusName = 100;

// Trims before checking, so "  Doing  " is kept as "Doing", a name of spaces counts as empty, and
// outer spaces don't use up the limit. The code after each check relies on invalid_field not
// returning.
std::string status_name(const nlohmann::json& value) {
  if (!value.is_string()) invalid_field("name", "\"name\" must be a string.");
  std::string name{trim(value.get_ref<const std::string&>())};
  if (name.empty()) invalid_field("name", "A column needs a name.");
  if (utf8_length(name) > kMaxStatusName) {
    invalid_field("name", "A column name must be at most 100 characters.");
  }
  return name;
}

// The text is not trimmed: "#5b8def" passes, while the same colour with a space around it is
// refused. Null means no colour.
std::optional<std::string> status_colour(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || !is_hex_colour(value.get_ref<const std::string&>())) {
    invalid_field("color", "\"color\" must be \"#\" and six hexadecimal digits, or null.");
  }
  return value.get<std::string>();
}

// A blank key becomes no key, just like null. The size is taken in bytes before trimming, so 60
// two-byte letters (120 bytes) are refused here though status_name would accept them.
std::optional<std::string> canonical_key(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxStatusName) {
    invalid_field("canonicalKey", "\"canonicalKey\" must be a short string or null.");
  }
  std::string key{trim(value.get_ref<const std::string&>())};
  if (key.empty()) return std::nullopt;
  return key;
}

// Strict on type: 1 and "true" are refused rather than converted.
bool completed_flag(const nlohmann::json& value) {
  if (!value.is_boolean()) invalid_field("isCompleted", "\"isCompleted\" must be true or false.");
  return value.get<bool>();
}

// Only the name is required. Other fields are checked when present and otherwise keep the defaults
// of NewStatus.
commands::NewStatus new_status(const nlohmann::json& body) {
  commands::NewStatus status;
  status.name = status_name(require_present(body, "name"));
  if (const auto* v = find_field(body, "color")) status.color = status_colour(*v);
  if (const auto* v = find_field(body, "canonicalKey")) status.canonical_key = canonical_key(*v);
  if (const auto* v = find_field(body, "isCompleted")) status.is_completed = completed_flag(*v);
  status.list_id = optional_string(body, "listId");
  return status;
}

// Each field is set only when the body has it, so an absent one stays unset in the patch. A null
// name is refused by status_name, and `listId` is not read here, so a patch can't carry a move to
// another list.
commands::StatusPatch status_patch(const nlohmann::json& body) {
  commands::StatusPatch patch;
  if (const auto* v = find_field(body, "name")) patch.name = status_name(*v);
  if (const auto* v = find_field(body, "color")) patch.color = status_colour(*v);
  if (const auto* v = find_field(body, "canonicalKey")) patch.canonical_key = canonical_key(*v);
  if (const auto* v = find_field(body, "isCompleted")) patch.is_completed = completed_flag(*v);
  if (const auto* v = find_field(body, "position")) {
    // The type test comes first because get<double> throws its own JSON error on a string.
    // Fractions such as 1.5 are accepted.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      invalid_field("position", "\"position\" must be a number.");
    }
    patch.position = v->get<double>();
  }
  return patch;
}

// Seeds before reading, so the defaults can appear in a new account's first answer. Without
// `listId` every status of the user is returned; with list A, the global ones and those of A are
// kept and those of list B dropped.
http::Response get_statuses(Context& ctx) {
  commands::seed_statuses(ctx.actor());
  const auto list_id = query_text(ctx, "listId");
  const auto rows = ctx.deps().db.read([&](soci::session& sql) {
    // The returned list is unused; the call is there to check the list before its statuses are
    // read.
    if (list_id) reads::owned_list(sql, ctx.user_id(), *list_id);
    return store::statuses_of_owner(sql, ctx.user_id());
  });
  nlohmann::json out = nlohmann::json::array();
  for (const auto& s : rows) {
    // For one list: its own statuses and the global ones its board falls back to.
    if (!list_id || !s.list_id || s.list_id == list_id) out.push_back(status_record(s));
  }
  return http::Response::json(out);
}

http::Response create_status(Context& ctx) {
  const auto status = commands::create_status(ctx.actor(), new_status(ctx.body()));
  return http::Response::json(201, status_record(status));
}

http::Response update_status(Context& ctx) {
  const auto& body = ctx.body();
  // Another account's status answers 404 whatever the body holds.
  ctx.deps().db.read(
      [&](soci::session& sql) { reads::owned_status(sql, ctx.user_id(), ctx.param("id")); });
  // The patch is built here and not beside `body` above, because a bad field throws and would
  // otherwise answer before the ownership check.
  const auto status = commands::update_status(ctx.actor(), ctx.param("id"), status_patch(body));
  return http::Response::json(status_record(status));
}

// The choices for what the status leaves behind come from the query string, not a body, and are
// passed on as empty when absent.
http::Response delete_status(Context& ctx) {
  commands::delete_status(ctx.actor(), ctx.param("id"), query_text(ctx, "reassignTo"),
                          query_text(ctx, "moveToList"));
  return http::Response::ok();
}

void register_routes(Router& router, Deps&) {
  router.get("/statuses", get_statuses)
      .returns_list("Status")
      .validated_by({events::scope::statuses, events::scope::lists});
  router.post("/statuses", create_status).returns("Status");
  router.patch("/statuses/:id", update_status).returns("Status");
  router.del("/statuses/:id", delete_status);
}

}  // namespace

TUVO_API_AREA(statuses, register_routes);

}  // namespace tuvo::api
