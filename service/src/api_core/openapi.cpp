/*
 * Builds the OpenAPI document by walking the router's table, so its paths follow the registered
 * routes. For each route openapi_path() rewrites the pattern and collects the parameter names,
 * which operation() then describes along with access and responses. The record schemas come from
 * the catalog, gain the error envelope, and are referred to by $ref.
 */
#include "api_core/openapi.hpp"

#include <cctype>
#include <string>
#include <vector>

#include "http/request.hpp"
#include "records/catalog.hpp"

namespace tuvo::api {

namespace {

// "/tasks/:id/move" → "/tasks/{id}/move", with the names of its parameters.
std::string openapi_path(const std::string& pattern, std::vector<std::string>& params) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == ':') {
      // In "/tasks/:id/move" the colon is at 7 and the next slash at 10, so the name is the 2
      // characters from 8. i then moves to the slash, which the next round copies. A parameter at
      // the end has no slash and takes the rest.
      const auto end = pattern.find('/', i);
      const auto name = pattern.substr(i + 1, end == std::string::npos ? end : end - i - 1);
      params.push_back(name);
      out += "{" + name + "}";
      i = end == std::string::npos ? pattern.size() : end;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  // tolower() is undefined for negative values, hence the step through unsigned char.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

nlohmann::json operation(const Route& route, const std::vector<std::string>& params) {
  nlohmann::json op = nlohmann::json::object();
  if (!params.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& name : params) {
      list.push_back(
          {{"name", name}, {"in", "path"}, {"required", true}, {"schema", {{"type", "string"}}}});
    }
    op["parameters"] = std::move(list);
  }
  // An empty list lifts the document-wide session requirement; leaving the key out would inherit
  // it.
  if (route.access == Access::Public) op["security"] = nlohmann::json::array();
  nlohmann::json ok = {{"description", "Success"}};
  if (!route.returns.empty()) {
    nlohmann::json schema = {{"$ref", "#/components/schemas/" + std::string(route.returns)}};
    // The reference is moved into the new array schema before the assignment replaces the old
    // value.
    if (route.returns_list) schema = {{"type", "array"}, {"items", std::move(schema)}};
    ok["content"] = {{"application/json", {{"schema", std::move(schema)}}}};
  }
  // "2XX" stands for any success status, and "default" covers the rest with the shared error
  // response.
  op["responses"] = {{"2XX", std::move(ok)},
                     {"default", {{"$ref", "#/components/responses/Error"}}}};
  return op;
}

}  // namespace

nlohmann::json openapi_document(const Router& router) {
  nlohmann::json paths = nlohmann::json::object();
  router.each([&](http::Method method, const std::string& pattern, const Route& route) {
    std::vector<std::string> params;
    const auto path = openapi_path(pattern, params);
    // Methods that share a pattern join one path entry. OpenAPI wants the method keys in lower
    // case.
    paths[path][lower(http::method_name(method))] = operation(route, params);
  });
  // The empty schema of details accepts any value, and details is not in the required list.
  const nlohmann::json error = {{"type", "object"},
                                {"required", {"error"}},
                                {"properties",
                                 {{"error",
                                   {{"type", "object"},
                                    {"required", {"code", "message"}},
                                    {"properties",
                                     {{"code", {{"type", "string"}}},
                                      {"message", {{"type", "string"}}},
                                      {"details", nlohmann::json::object()}}}}}}}};
  nlohmann::json schemas = records::record_schemas();
  // Replaces a record schema of the same name, should there be one.
  schemas["Error"] = error;
  // The cookie name is written out here, so it must be kept equal to the one the session check
  // reads.
  return {
      {"openapi", "3.1.0"},
      {"info", {{"title", "Tuvo API"}, {"version", "1"}}},
      {"servers", {{{"url", "/api"}}}},
      {"security", {{{"session", nlohmann::json::array()}}}},
      {"paths", std::move(paths)},
      {"components",
       {{"schemas", std::move(schemas)},
        {"securitySchemes",
         {{"session", {{"type", "apiKey"}, {"in", "cookie"}, {"name", "tuvo_session"}}}}},
        {"responses",
         {{"Error",
           {{"description", "An error envelope"},
            {"content",
             {{"application/json", {{"schema", {{"$ref", "#/components/schemas/Error"}}}}}}}}}}}}},
  };
}

}  // namespace tuvo::api
