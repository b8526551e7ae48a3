// GET /api/openapi.json: the API's OpenAPI document, generated from the route table and the record
// descriptions (see api_core/openapi.hpp). Public: it describes the API, it holds no data.
#include "api_core/openapi.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"

namespace tuvo::api {

namespace {

void register_routes(Router& router, Deps&) {
  // The router is complete by the first request; the document is built once then.
  router
      .get("/openapi.json",
           [&router](Context&) {
             static const std::string text = openapi_document(router).dump();
             return http::Response::text(200, "application/json", text);
           })
      .public_route()
      .non_blocking();
}

}  // namespace

TUVO_API_AREA(openapi, register_routes);

}  // namespace tuvo::api
