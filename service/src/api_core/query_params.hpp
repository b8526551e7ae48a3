#pragma once
// Query parameters of reads, with 400 INVALID_QUERY answers (the parameter in `details.field`).
#include <optional>
#include <string>
#include <string_view>

#include "api_core/context.hpp"

namespace tuvo::api {

// The parameter when present and not empty.
std::optional<std::string> query_text(const Context& ctx, std::string_view name);
// "true"/"1" and "false"/"0"; `fallback` when absent or empty.
bool query_bool(const Context& ctx, std::string_view name, bool fallback);
// `tzOffset` in minutes (UTC minus local), within UTC-12 to UTC+14.
std::optional<int> query_tz_offset(const Context& ctx);
// `scope`: "list" (the default) or "nested" (the list and the lists inside it); true for nested.
bool query_nested_scope(const Context& ctx);

}  // namespace tuvo::api
