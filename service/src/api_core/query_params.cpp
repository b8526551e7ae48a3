/*
 * Turns query parameters into typed values and answers 400 INVALID_QUERY, naming the field, when
 * the text does not fit. An empty value, as in "?scope=", counts as absent throughout.
 */
#include "api_core/query_params.hpp"

#include <charconv>

#include "domain/zone.hpp"
#include "http/api_error.hpp"

namespace tuvo::api {

namespace {

[[noreturn]] void bad_query(std::string_view name, const std::string& message) {
  throw http::ApiError::bad_request("INVALID_QUERY", message, nlohmann::json{{"field", name}});
}

}  // namespace

std::optional<std::string> query_text(const Context& ctx, std::string_view name) {
  auto value = ctx.query(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

bool query_bool(const Context& ctx, std::string_view name, bool fallback) {
  const auto value = ctx.query(name);
  if (!value || value->empty()) return fallback;
  if (*value == "true" || *value == "1") return true;
  if (*value == "false" || *value == "0") return false;
  // No return is needed after this, as bad_query() always throws.
  bad_query(name, "\"" + std::string(name) + "\" must be true or false.");
}

std::optional<int> query_tz_offset(const Context& ctx) {
  const auto value = ctx.query("tzOffset");
  if (!value || value->empty()) return std::nullopt;
  int minutes = 0;
  const auto* end = value->data() + value->size();
  // from_chars() stops at the first character it cannot use, so ptr must have reached the end:
  // "60x" is refused. It takes a minus sign but no plus sign or leading space.
  const auto [ptr, ec] = std::from_chars(value->data(), end, minutes);
  if (ec != std::errc{} || ptr != end || minutes < domain::kMinTzOffset ||
      minutes > domain::kMaxTzOffset) {
    bad_query("tzOffset",
              "\"tzOffset\" must be the minutes between UTC and local time, from -840 to 720.");
  }
  return minutes;
}

bool query_nested_scope(const Context& ctx) {
  // Absent, empty and "list" all end as false.
  const auto scope = ctx.query("scope").value_or("list");
  if (scope != "list" && scope != "nested" && !scope.empty()) {
    bad_query("scope", "\"scope\" must be \"list\" or \"nested\".");
  }
  return scope == "nested";
}

}  // namespace tuvo::api
