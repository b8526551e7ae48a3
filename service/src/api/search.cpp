// Search: suggestions while typing and the grouped results of a committed query (reads/search.hpp).
//
//   GET /search/suggest?q=   → SearchSuggestion[] (smart filters, labels, workspaces, lists,
//                              tasks, notes)
//   GET /search/results?q=   → SearchResults {tasks, notes, lists, goals}
//
// A missing or blank `q` finds nothing (an empty answer, not an error).
#include "reads/search.hpp"
#include "api_core/context.hpp"
#include "api_core/query_params.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "records/search_records.hpp"
#include "records/task_records.hpp"
#include "store/database.hpp"

namespace tuvo::api {

namespace {

std::string search_text(const Context& ctx) { return query_text(ctx, "q").value_or(""); }

http::Response suggest(Context& ctx) {
  const auto suggestions = ctx.deps().db.read([&](soci::session& sql) {
    return reads::search_suggestions(sql, ctx.user_id(), search_text(ctx));
  });
  JsonWriter out;
  write_search_suggestions(out, suggestions);
  return json_text(out.take());
}

http::Response results(Context& ctx) {
  const auto found = ctx.deps().db.read([&](soci::session& sql) {
    return reads::search_results(sql, ctx.user_id(), search_text(ctx));
  });
  JsonWriter out;
  write_search_results(out, found);
  return json_text(out.take());
}

void register_routes(Router& router, Deps&) {
  using namespace events::scope;
  router.get("/search/suggest", suggest)
      .returns_list("SearchSuggestion")
      .validated_by({tasks, lists, notes, workspaces});
  router.get("/search/results", results)
      .returns("SearchResults")
      .validated_by({tasks, lists, notes, goals});
}

}  // namespace

TUVO_API_AREA(search, register_routes);

}  // namespace tuvo::api
