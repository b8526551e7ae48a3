#pragma once

#include <string>
#include <string_view>

#include "cookies/cookie_match.hpp"
#include "http/result.hpp"

namespace tuvo::http {

// An absolute http or https URL, as libcurl normalises it.
struct Url {
  std::string text;    // the whole URL, normalised
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; IPv6 literals in brackets
  std::string port;    // explicit or the scheme's default
  std::string path;    // begins with "/"

  [[nodiscard]] bool same_origin(const Url& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }
  [[nodiscard]] cookies::RequestUrl for_cookies() const { return {scheme, host, path}; }
};

// Fails for a relative or unparseable URL and for schemes other than http
// and https. Spaces, non-ASCII and other bytes a URL cannot carry as they are
// are percent-encoded in the path, query and fragment first.
Result<Url> parse_url(std::string_view text);

// The percent-encoding step of parse_url on its own.
std::string escape_url_text(std::string_view text);

}  // namespace tuvo::http
