// Saved views of lists: the remembered view mode per list, the user's personal view states, and a
// list's shared default view. View states also accept `boardDensity` (the board's density).
#include "api/task_context.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "domain/view_state.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "records/descriptions.hpp"
#include "records/list_tree.hpp"
#include "records/record_json.hpp"
#include "store/database.hpp"
#include "store/list_views.hpp"
#include "util/time.hpp"

namespace tuvo::api {

namespace {

nlohmann::json mode_map(soci::session& sql, const std::string& user) {
  return records::to_map(records::view_mode_description(), store::view_modes(sql, user));
}

nlohmann::json state_map(soci::session& sql, const std::string& user) {
  return records::to_map(records::view_state_description(), store::view_states(sql, user));
}

nlohmann::json checked_state(const nlohmann::json& body) {
  auto check = domain::checkViewState(body);
  if (!check.ok()) throw http::ApiError::bad_request("INVALID_VIEW", check.error);
  return std::move(check.value);
}

http::Response get_view_prefs(Context& ctx) {
  return http::Response::json(
      ctx.deps().db.read([&](soci::session& sql) { return mode_map(sql, ctx.user_id()); }));
}

http::Response put_view(Context& ctx) {
  const auto view = require_string(ctx.body(), "view");
  if (!domain::isListViewMode(view)) {
    throw http::ApiError::bad_request("INVALID_FIELD",
                                      "\"view\" must be \"list\", \"board\" or \"gantt\".",
                                      nlohmann::json{{"field", "view"}});
  }
  const auto map = ctx.deps().db.write([&](soci::session& sql) {
    owned_list(sql, ctx.user_id(), ctx.param("id"));
    store::put_view_mode(sql, {ctx.user_id(), ctx.param("id"), view, now_instant()});
    return mode_map(sql, ctx.user_id());
  });
  ctx.publish(events::scope::lists);
  return http::Response::json(map);
}

http::Response get_view_states(Context& ctx) {
  return http::Response::json(
      ctx.deps().db.read([&](soci::session& sql) { return state_map(sql, ctx.user_id()); }));
}

http::Response put_view_state(Context& ctx) {
  const auto state = checked_state(ctx.body()).dump();
  const auto map = ctx.deps().db.write([&](soci::session& sql) {
    owned_list(sql, ctx.user_id(), ctx.param("id"));
    store::put_view_state(sql, {ctx.user_id(), ctx.param("id"), state, now_instant()});
    return state_map(sql, ctx.user_id());
  });
  ctx.publish(events::scope::lists);
  return http::Response::json(map);
}

http::Response delete_view_state(Context& ctx) {
  const auto map = ctx.deps().db.write([&](soci::session& sql) {
    owned_list(sql, ctx.user_id(), ctx.param("id"));
    store::delete_view_state(sql, ctx.user_id(), ctx.param("id"));
    return state_map(sql, ctx.user_id());
  });
  ctx.publish(events::scope::lists);
  return http::Response::json(map);
}

http::Response set_default_view(Context& ctx) {
  const auto state = checked_state(ctx.body()).dump();
  const auto node = ctx.deps().db.write([&](soci::session& sql) {
    auto list = owned_list(sql, ctx.user_id(), ctx.param("id"));
    list.default_view = state;
    list.updated_at = now_instant();
    store::update_list(sql, list);
    return list_subtree(store::lists_of_owner(sql, ctx.user_id()),
                        store::open_task_counts(sql, ctx.user_id()), list.id);
  });
  ctx.publish(events::scope::lists);
  return http::Response::json(node);
}

void register_routes(Router& router, Deps&) {
  router.get("/lists/view-prefs", get_view_prefs).returns("ListViewModes");
  router.get("/lists/view-states", get_view_states).returns("ListViewStates");
  router.put("/lists/:id/view", put_view).returns("ListViewModes");
  router.put("/lists/:id/view-state", put_view_state).returns("ListViewStates");
  router.del("/lists/:id/view-state", delete_view_state).returns("ListViewStates");
  router.post("/lists/:id/default-view", set_default_view).returns("ListNode");
}

}  // namespace

TUVO_API_AREA(views, register_routes);

}  // namespace tuvo::api
