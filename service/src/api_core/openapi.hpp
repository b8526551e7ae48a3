#pragma once
// The API's OpenAPI 3.1 document: every route of the table (paths relative to "/api") with the
// schemas of the described records. The interface's contract test reads a copy of it.
#include <nlohmann/json.hpp>

#include "api_core/router.hpp"

namespace tuvo::api {

nlohmann::json openapi_document(const Router& router);

}  // namespace tuvo::api
