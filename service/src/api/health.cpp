// GET /api/health: answers {"ok": true} while the service runs.
#include "api_core/context.hpp"
#include "api_core/registry.hpp"

namespace tuvo::api {

namespace {

void register_routes(Router& router, Deps&) {
  router.get("/health", [](Context&) { return http::Response::ok(); })
      .public_route()
      .non_blocking();
}

}  // namespace

TUVO_API_AREA(health, register_routes);

}  // namespace tuvo::api
