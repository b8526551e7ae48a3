// Organize: tidy-ups proposed from the user's own open tasks, recomputed on every read, and
// applying one (tagging the tasks, or filing them into a list made for them).
//
//   GET  /organize/suggestions → OrganizeSuggestions
//   POST /organize/apply {kind, tag, listName, taskIds} → {applied, listId?}
#include "api/planning_input.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "commands/planning.hpp"
#include "events/events.hpp"
#include "records/planning_records.hpp"
#include "records/task_records.hpp"

namespace tuvo::api {

namespace {

http::Response suggestions(Context& ctx) {
  JsonWriter out(4096);
  write_organize_suggestions(out,
                             planning::read_organize_suggestions(ctx.deps().db, ctx.user_id()));
  return json_text(out.take());
}

http::Response apply(Context& ctx) {
  const auto applied = commands::apply_organize_suggestion(ctx, organize_change(ctx.body()));
  JsonWriter out(64);
  write_organize_applied(out, applied);
  return json_text(out.take());
}

void register_routes(Router& router, Deps&) {
  router.get("/organize/suggestions", suggestions)
      .returns("OrganizeSuggestions")
      .validated_by({events::scope::tasks, events::scope::lists});
  router.post("/organize/apply", apply).returns("OrganizeApplied");
}

}  // namespace

TUVO_API_AREA(organize, register_routes);

}  // namespace tuvo::api
