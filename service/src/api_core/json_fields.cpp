/*
 * Reads typed fields from a parsed request body and turns a missing or mistyped one into a 400
 * that names the field. The typed readers go through lookup(), which tells an absent key from a
 * null value, and each then decides what null means for it. missing() and wrong_type() never
 * return, so the lines after them can rely on the check.
 */
#include "api_core/json_fields.hpp"

#include "http/api_error.hpp"

namespace tuvo::api {

namespace {

[[noreturn]] void missing(std::string_view field) {
  throw http::ApiError::bad_request("MISSING_FIELD", "\"" + std::string(field) + "\" is required.",
                                    nlohmann::json{{"field", field}});
}

[[noreturn]] void wrong_type(std::string_view field, std::string_view type) {
  throw http::ApiError::bad_request(
      "INVALID_FIELD", "\"" + std::string(field) + "\" must be " + std::string(type) + ".",
      nlohmann::json{{"field", field}});
}

// The pointer leads into body and is valid only while body lives unchanged. On a value that is not
// an object, find() reports no match.
const nlohmann::json* lookup(const nlohmann::json& body, std::string_view field) {
  const auto it = body.find(field);
  return it == body.end() ? nullptr : &*it;
}

}  // namespace

std::string require_string(const nlohmann::json& body, std::string_view field) {
  const auto* v = lookup(body, field);
  if (v == nullptr || v->is_null()) missing(field);
  if (!v->is_string()) wrong_type(field, "a string");
  return v->get<std::string>();
}

std::optional<std::string> optional_string(const nlohmann::json& body, std::string_view field) {
  const auto* v = lookup(body, field);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_string()) wrong_type(field, "a string");
  return v->get<std::string>();
}

std::optional<std::optional<std::string>> nullable_string(const nlohmann::json& body,
                                                          std::string_view field) {
  const auto* v = lookup(body, field);
  if (v == nullptr) return std::nullopt;
  // The inner optional has to be spelled out: a plain std::nullopt would empty the outer one,
  // which means absent.
  if (v->is_null()) return std::optional<std::string>{};
  if (!v->is_string()) wrong_type(field, "a string or null");
  return std::optional<std::string>{v->get<std::string>()};
}

std::optional<bool> optional_bool(const nlohmann::json& body, std::string_view field) {
  const auto* v = lookup(body, field);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_boolean()) wrong_type(field, "true or false");
  return v->get<bool>();
}

std::optional<long long> optional_whole_number(const nlohmann::json& body, std::string_view field) {
  const auto* v = lookup(body, field);
  if (v == nullptr || v->is_null()) return std::nullopt;
  // Goes by how the number was parsed: 3 passes, while 3.0 is a float and is refused.
  if (!v->is_number_integer()) wrong_type(field, "a whole number");
  return v->get<long long>();
}

// Returns a reference into body, not a copy.
const nlohmann::json& require_present(const nlohmann::json& body, std::string_view field) {
  const auto* v = lookup(body, field);
  if (v == nullptr) missing(field);
  return *v;
}

const nlohmann::json* find_field(const nlohmann::json& body, std::string_view field) {
  const auto it = body.find(field);
  return it == body.end() ? nullptr : &*it;
}

}  // namespace tuvo::api
