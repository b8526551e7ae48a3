#pragma once
// Reading the Cookie request header and writing Set-Cookie values.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::http {

// The value of the first cookie named `name` in a Cookie header ("a=1; b=2").
std::optional<std::string> cookie_value(std::string_view cookie_header, std::string_view name);

struct CookieOptions {
  std::chrono::seconds max_age{0};  // 0 deletes the cookie
  bool secure = false;
  std::string path = "/";
};

// "name=value; Path=/; Max-Age=N; HttpOnly; SameSite=Lax[; Secure]".
std::string session_cookie(std::string_view name, std::string_view value,
                           const CookieOptions& options);

}  // namespace tuvo::http
