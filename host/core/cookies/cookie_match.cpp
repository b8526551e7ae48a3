/*
 * Decides whether a cookie's domain and path cover a request, working on plain strings without
 * shared state. Both match tests accept equality first, then a suffix or prefix that must end at a
 * separator.
 */
#include "cookies/cookie_match.hpp"

#include <arpa/inet.h>

#include <array>

namespace tuvo::cookies {

bool is_ip_address(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') return true;
  // inet_pton needs a terminated string, which a view does not promise.
  const std::string text(host);
  std::array<unsigned char, 16> buffer{};
  return inet_pton(AF_INET, text.c_str(), buffer.data()) == 1 ||
         inet_pton(AF_INET6, text.c_str(), buffer.data()) == 1;
}

bool domain_matches(std::string_view host, std::string_view domain) {
  if (host == domain) return true;
  if (domain.empty() || host.size() <= domain.size()) return false;
  if (host.substr(host.size() - domain.size()) != domain) return false;
  // The dot keeps "badexample.com" from matching "example.com".
  if (host[host.size() - domain.size() - 1] != '.') return false;
  return !is_ip_address(host);
}

std::string default_path(std::string_view url_path) {
  if (url_path.empty() || url_path.front() != '/') return "/";
  // "/docs/a" gives "/docs"; "/a" gives "/".
  const auto last = url_path.rfind('/');
  if (last == 0) return "/";
  return std::string(url_path.substr(0, last));
}

bool path_matches(std::string_view request_path, std::string_view cookie_path) {
  if (request_path == cookie_path) return true;
  if (request_path.size() <= cookie_path.size()) return false;
  if (request_path.substr(0, cookie_path.size()) != cookie_path) return false;
  // So "/docs" covers "/docs/a" but not "/docsx".
  return cookie_path.back() == '/' || request_path[cookie_path.size()] == '/';
}

}  // namespace tuvo::cookies
