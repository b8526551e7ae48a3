/*
 * Finds one value in a Cookie header and formats a Set-Cookie value, without percent-decoding or
 * encoding.
 */
#include "http/cookies.hpp"

#include "util/text.hpp"

namespace tuvo::http {

std::optional<std::string> cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const auto semi = header.find(';');
    auto piece = trim(header.substr(0, semi));
    // The header advances before the checks below, so each `continue` moves on to the next piece
    // and the loop ends.
    header = semi == std::string_view::npos ? std::string_view{} : header.substr(semi + 1);
    // Only the first "=" separates, so "a=b=c" gives the value "b=c".
    const auto eq = piece.find('=');
    if (eq == std::string_view::npos) continue;
    if (trim(piece.substr(0, eq)) != name) continue;
    auto value = trim(piece.substr(eq + 1));
    // The size check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::string session_cookie(std::string_view name, std::string_view value,
                           const CookieOptions& options) {
  std::string out;
  out.append(name).append("=").append(value);
  out.append("; Path=").append(options.path);
  out.append("; Max-Age=").append(std::to_string(options.max_age.count()));
  out.append("; HttpOnly; SameSite=Lax");
  if (options.secure) out.append("; Secure");
  return out;
}

}  // namespace tuvo::http
