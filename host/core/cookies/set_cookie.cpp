/*
 * Splits one header value into a name, a value and attributes, without looking at the request it
 * answers. The octet check covers the full text first; then the part before the first ";" gives
 * name and value, and the later parts go through apply_attribute, which fills in the same
 * SetCookie. A pair without a name rejects the header, but once the octets pass, a bad or unknown
 * attribute does not. Parsing works on views into the caller's text, and what the result keeps is
 * copied.
 */
#include "cookies/set_cookie.hpp"

#include <limits>

#include "cookies/cookie_time.hpp"
#include "http/utf8_lossy.hpp"

namespace tuvo::cookies {
namespace {

std::string_view trim(std::string_view s) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 domain pass through as
// they are.
std::string to_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// No control character but tab (RFC 6265bis section 5.6: such a header is
// ignored), and well-formed UTF-8 where bytes above 0x7F occur: browsers keep
// such names and values, and the jar file, which is UTF-8 text, can hold them
// octet for octet.
bool acceptable_octets(std::string_view s) {
  for (char c : s) {
    // Where char is signed, a byte such as 0xC3 would be negative and compare below 0x20, so UTF-8
    // would be refused without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
  }
  return http::is_valid_utf8(s);
}

// Max-Age: an optional "-" then digits only; anything else ignores the attribute.
std::optional<std::int64_t> parse_max_age(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
  }
  std::int64_t value = 0;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Stops at the maximum instead of overflowing. For 9223372036854775808, value is
    // 922337203685477580 when the last 8 arrives; the limit is (kMax - 8) / 10 =
    // 922337203685477579, so value becomes kMax, and further digits leave it there.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::optional<SameSite> parse_same_site(std::string_view text) {
  const std::string v = to_lower(text);
  if (v == "strict") return SameSite::Strict;
  if (v == "lax") return SameSite::Lax;
  if (v == "none") return SameSite::None;
  return std::nullopt;
}

void apply_attribute(SetCookie& cookie, std::string_view name, std::string_view value) {
  const std::string key = to_lower(name);
  if (key == "expires") {
    // An unreadable date leaves an earlier Expires in force.
    if (auto when = parse_cookie_date(value)) cookie.expires = when;
  } else if (key == "max-age") {
    if (auto seconds = parse_max_age(value)) cookie.max_age = seconds;
  } else if (key == "domain") {
    if (value.empty()) return;
    // ".Example.org" is kept as "example.org"; a lone "." counts as empty and leaves an earlier
    // domain alone.
    if (value.front() == '.') value.remove_prefix(1);
    if (value.empty()) return;
    cookie.domain = to_lower(value);
  } else if (key == "path") {
    if (value.empty() || value.front() != '/') {
      // Unlike a bad date, a bad path undoes an earlier one: "Path=/a; Path=b" ends with no path.
      // An unknown SameSite word does the same below.
      cookie.path.reset();
    } else {
      cookie.path = std::string(value);
    }
  } else if (key == "secure") {
    cookie.secure = true;
  } else if (key == "httponly") {
    cookie.http_only = true;
  } else if (key == "samesite") {
    cookie.same_site = parse_same_site(value);
  } else if (key == "partitioned") {
    cookie.partitioned = true;
  }
}

}  // namespace

std::optional<SetCookie> parse_set_cookie(std::string_view header_value) {
  if (!acceptable_octets(header_value)) return std::nullopt;
  const auto first_semicolon = header_value.find(';');
  const std::string_view pair = header_value.substr(0, first_semicolon);
  // The first "=" splits, so "a=b=c" gives the name "a" and the value "b=c".
  const auto equals = pair.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  SetCookie cookie;
  cookie.name = std::string(trim(pair.substr(0, equals)));
  cookie.value = std::string(trim(pair.substr(equals + 1)));
  if (cookie.name.empty()) return std::nullopt;

  std::string_view rest = first_semicolon == std::string_view::npos
                              ? std::string_view{}
                              : header_value.substr(first_semicolon + 1);
  while (!rest.empty()) {
    const auto next = rest.find(';');
    const std::string_view attribute = rest.substr(0, next);
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    const auto eq = attribute.find('=');
    const std::string_view name = trim(attribute.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : trim(attribute.substr(eq + 1));
    if (!name.empty()) apply_attribute(cookie, name, value);
  }
  return cookie;
}

}  // namespace tuvo::cookies
