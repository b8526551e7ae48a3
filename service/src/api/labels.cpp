// Labels: the distinct labels in use on the user's tasks and notes (compared without regard to
// case, shown as first spelled), with how many tasks and notes carry each.
#include "api_core/context.hpp"
#include "api_core/registry.hpp"
#include "events/events.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "store/database.hpp"
#include "store/tasks.hpp"

namespace tuvo::api {

namespace {

http::Response get_labels(Context& ctx) {
  const auto labels = ctx.deps().db.read(
      [&](soci::session& sql) { return store::labels_in_use(sql, ctx.user_id()); });
  nlohmann::json out = nlohmann::json::array();
  for (const auto& label : labels) {
    out.push_back(records::to_json(records::label_description(), label));
  }
  return http::Response::json(out);
}

void register_routes(Router& router, Deps&) {
  router.get("/labels", get_labels)
      .returns_list("Label")
      .validated_by({events::scope::tasks, events::scope::notes});
}

}  // namespace

TUVO_API_AREA(labels, register_routes);

}  // namespace tuvo::api
