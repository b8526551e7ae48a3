/*
 * Decides whether a write request may proceed by comparing origins as text. Both the Origin header
 * and the Host header go through the same normalisation, so differences in case, default port or
 * trailing path do not matter. own_origin is compared as given and must already be in that form.
 */
#include "http/cross_site.hpp"

#include "util/text.hpp"

namespace tuvo::http {

namespace {

bool is_host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

bool is_ipv6_char(char c) {
  return (c >= 'a' && c <= 'f') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

bool all_digits(std::string_view text) {
  if (text.empty() || text.size() > 5) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> canonical_origin(std::string_view text) {
  const auto lower = to_lower_ascii(trim(text));
  std::string_view rest(lower);
  std::string_view scheme;
  if (rest.starts_with("http://")) {
    scheme = "http";
  } else if (rest.starts_with("https://")) {
    scheme = "https";
  } else {
    return std::nullopt;
  }
  rest.remove_prefix(scheme.size() + 3);
  // Whatever follows the host and port is dropped before either is examined.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = rest;
  std::string_view port;
  if (rest.starts_with('[')) {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The brackets stay part of the host, so its colons cannot be confused with the port's.
    host = rest.substr(0, close + 1);
    const auto after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
    for (const char c : host.substr(1, host.size() - 2)) {
      if (!is_ipv6_char(c)) return std::nullopt;
    }
  } else {
    if (const auto colon = rest.rfind(':'); colon != std::string_view::npos) {
      host = rest.substr(0, colon);
      port = rest.substr(colon + 1);
    }
    for (const char c : host) {
      // This also refuses user names in the address, since "@" is not a host character.
      if (!is_host_char(c)) return std::nullopt;
    }
  }
  if (host.empty() || host == "[]") return std::nullopt;
  if (!port.empty() && !all_digits(port)) return std::nullopt;
  std::string out(scheme);
  out += "://";
  out += host;
  const bool default_port =
      (scheme == "http" && port == "80") || (scheme == "https" && port == "443");
  if (!port.empty() && !default_port) {
    out += ':';
    out += port;
  }
  return out;
}

WriteSource check_write_source(const Request& request, std::string_view own_origin) {
  if (!is_write(request.method)) return WriteSource::Allowed;
  const auto client_id = request.header("x-client-id");
  if (!client_id || trim(*client_id).empty()) return WriteSource::MissingClientId;
  const auto origin = request.header("origin");
  if (!origin) return WriteSource::Allowed;
  const auto canonical = canonical_origin(*origin);
  // An Origin of "null", which browsers send for opaque origins, has no canonical form and is
  // refused here.
  if (!canonical) return WriteSource::ForeignOrigin;
  if (*canonical == own_origin) return WriteSource::Allowed;
  if (const auto host = request.header("host")) {
    // Host carries no scheme and http is assumed, so an https origin can pass only by matching
    // own_origin above.
    const auto addressed = canonical_origin("http://" + std::string(trim(*host)));
    if (addressed && *canonical == *addressed) return WriteSource::Allowed;
  }
  return WriteSource::ForeignOrigin;
}

}  // namespace tuvo::http
