// The workspaces the user can see: their personal workspace, the others they own, and those they
// have joined. (Creating, renaming, members and sharing belong to the sharing endpoints.)
#include "store/workspaces.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

http::Response get_workspaces(Context& ctx) {
  const auto rows = ctx.deps().db.read(
      [&](soci::session& sql) { return store::workspaces_of_user(sql, ctx.user_id()); });
  nlohmann::json out = nlohmann::json::array();
  for (const auto& row : rows) out.push_back(workspace_record(row));
  return http::Response::json(out);
}

void register_routes(Router& router, Deps&) {
  router.get("/workspaces", get_workspaces)
      .returns_list("Workspace")
      .validated_by({events::scope::workspaces, events::scope::lists});
}

}  // namespace

TUVO_API_AREA(workspaces, register_routes);

}  // namespace tuvo::api
