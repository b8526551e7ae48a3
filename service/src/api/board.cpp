// GET /board: a list's (or the account's) tasks laid out in columns (reads/board.hpp).
#include "reads/board.hpp"
#include "api_core/context.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "commands/statuses.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "records/answers.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

// A missing parameter means "status", while an unknown value is refused with a 400 and does not
// fall back to that default.
domain::BoardGroupBy query_group_by(const Context& ctx) {
  const auto group = domain::parseBoardGroupBy(query_text(ctx, "groupBy").value_or("status"));
  if (!group) {
    throw http::ApiError::bad_request(
        "INVALID_QUERY", "\"groupBy\" must be \"status\", \"list\" or \"status_swimlane\".",
        nlohmann::json{{"field", "groupBy"}});
  }
  return *group;
}

http::Response get_board(Context& ctx) {
  // The whole query is read before seeding, so a request with a bad parameter is refused before
  // that write.
  reads::BoardQuery query;
  query.list_id = query_text(ctx, "listId");
  query.nested = query_nested_scope(ctx);
  query.group_by = query_group_by(ctx);
  // Has to run before the read below, so that the board is laid out with the seeded statuses in
  // place.
  commands::seed_statuses(ctx.actor());
  return board_response(ctx.deps().db.read(
      [&](soci::session& sql) { return reads::board(sql, ctx.user_id(), query); }));
}

void register_routes(Router& router, Deps&) {
  // Names the kinds of data the board answer depends on. If the board starts to show another kind,
  // its scope belongs in this list too.
  router.get("/board", get_board)
      .validated_by({events::scope::tasks, events::scope::lists, events::scope::statuses,
                     events::scope::workspaces},
                    Time::Dependent);
}

}  // namespace

TUVO_API_AREA(board, register_routes);

}  // namespace tuvo::api
