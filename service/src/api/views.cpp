// Saved views of lists: the remembered view mode per list, the user's personal view states, and a
// list's shared default view (commands/views.hpp). View states also accept `boardDensity`.
#include "commands/views.hpp"
#include "api_core/context.hpp"
#include "api_core/json_fields.hpp"
#include "api_core/registry.hpp"
#include "domain/view_state.hpp"
#include "http/api_error.hpp"
#include "reads/lists.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

// The state as it is kept: checked, with only its known keys.
std::string checked_state(const nlohmann::json& body) {
  // What is returned is the text of check.value, not of the body, so whatever the check left out
  // never reaches the store. A failed check answers with its own error text.
  auto check = domain::checkViewState(body);
  if (!check.ok()) throw http::ApiError::bad_request("INVALID_VIEW", check.error);
  return check.value.dump();
}

// The write commands return rows of the same type as the read does, so reading and changing a view
// mode give a client the same kind of map.
http::Response modes_answer(const std::vector<store::ViewModeRow>& rows) {
  return http::Response::json(records::to_map(records::view_mode_description(), rows));
}

http::Response states_answer(const std::vector<store::ViewStateRow>& rows) {
  return http::Response::json(records::to_map(records::view_state_description(), rows));
}

http::Response get_view_prefs(Context& ctx) {
  return modes_answer(ctx.deps().db.read(
      [&](soci::session& sql) { return store::view_modes(sql, ctx.user_id()); }));
}

http::Response put_view(Context& ctx) {
  const auto view = require_string(ctx.body(), "view");
  // The mode is checked before the command runs, so an unknown one changes nothing. The message
  // lists the modes and has to follow isListViewMode when one is added.
  if (!domain::isListViewMode(view)) {
    throw http::ApiError::bad_request("INVALID_FIELD",
                                      "\"view\" must be \"list\", \"board\" or \"gantt\".",
                                      nlohmann::json{{"field", "view"}});
  }
  return modes_answer(commands::set_view_mode(ctx.actor(), ctx.param("id"), view));
}

http::Response get_view_states(Context& ctx) {
  return states_answer(ctx.deps().db.read(
      [&](soci::session& sql) { return store::view_states(sql, ctx.user_id()); }));
}

http::Response put_view_state(Context& ctx) {
  // The state is checked first and stored as text. The same check guards the shared default, so a
  // personal state and a default follow the same rules.
  const auto state = checked_state(ctx.body());
  return states_answer(commands::save_view_state(ctx.actor(), ctx.param("id"), state));
}

// Needs no body. The answer is again the map of states, so a client can take it over as after a
// save.
http::Response delete_view_state(Context& ctx) {
  return states_answer(commands::clear_view_state(ctx.actor(), ctx.param("id")));
}

http::Response set_default_view(Context& ctx) {
  // The checked state is an argument, so a bad body throws before the command starts. The list is
  // read again afterwards, so the node in the answer is built after the change. It is a list node
  // and not a map of states because the default belongs to the list, not to the user.
  commands::set_default_view(ctx.actor(), ctx.param("id"), checked_state(ctx.body()));
  return http::Response::json(ctx.deps().db.read(
      [&](soci::session& sql) { return reads::list_node(sql, ctx.user_id(), ctx.param("id")); }));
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
