#pragma once

#include <string>
#include <string_view>

namespace tuvo::cookies {

// The parts of a request URL that cookies care about. `host` is lower case
// (IPv6 literals keep their brackets); `path` is the URL's path without query.
struct RequestUrl {
  std::string scheme;
  std::string host;
  std::string path;
};

// RFC 6265 section 5.1.3: `host` equals `domain`, or is a host name (not an IP
// address) that ends with "." + `domain`.
bool domain_matches(std::string_view host, std::string_view domain);

// RFC 6265 section 5.1.4.
std::string default_path(std::string_view url_path);
bool path_matches(std::string_view request_path, std::string_view cookie_path);

bool is_ip_address(std::string_view host);

}  // namespace tuvo::cookies
