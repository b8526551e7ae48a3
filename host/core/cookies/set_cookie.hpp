#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cookies/cookie.hpp"

namespace tuvo::cookies {

// A Set-Cookie header value broken into its name, value and attributes
// (RFC 6265 section 5.2), before any request context is applied. When an
// attribute occurs more than once the last one wins.
struct SetCookie {
  std::string name;
  std::string value;
  bool http_only = false;
  std::optional<SameSite> same_site;
  bool partitioned = false;
  bool secure = false;
  std::optional<std::int64_t> max_age;
  std::optional<Instant> expires;
  std::optional<std::string> path;    // only a value beginning with "/"
  std::optional<std::string> domain;  // lower case, leading dot removed, never empty
};

// Nothing when the header must be ignored: no "=" in the name-value pair, an
// empty name, a control character other than tab anywhere, or bytes above
// 0x7F that are not well-formed UTF-8.
std::optional<SetCookie> parse_set_cookie(std::string_view header_value);

}  // namespace tuvo::cookies
