#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tuvo::http {

struct Header {
  std::string name;
  std::string value;
  bool operator==(const Header&) const = default;
};
using Headers = std::vector<Header>;

// An HTTP token (RFC 9110): method names and header names.
bool is_token(std::string_view text);

// A request header value we may send: no control characters other than tab.
bool is_sendable_header_value(std::string_view value);

// Tab or printable ASCII only: the response header values handed to the page.
bool is_printable_ascii(std::string_view value);

bool equals_ignoring_case(std::string_view a, std::string_view b);
std::string lower_case(std::string_view text);

// The first header called `name` (any case), or nullptr.
const Header* find_header(const Headers& headers, std::string_view name);

// The response headers handed to the page: lower-case names; without
// content-length, content-encoding and transfer-encoding (the body is
// delivered decoded and whole); without values that are not printable ASCII;
// the last value of a repeated name wins and keeps the first one's place.
Headers page_headers(const Headers& response_headers);

}  // namespace tuvo::http
