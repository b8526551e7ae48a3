#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cookies/cookie.hpp"
#include "cookies/cookie_match.hpp"
#include "cookies/set_cookie.hpp"

namespace tuvo::cookies {

// The in-memory cookie store of RFC 6265 sections 5.3 and 5.4, keyed by
// domain, then path, then name. Not synchronised: see CookieStore.
class CookieJar {
 public:
  // Stores the cookie a response from `url` set. Returns false when the
  // header was ignored. An expiry in the past removes the stored cookie of
  // the same domain, path and name.
  bool store(const RequestUrl& url, std::string_view set_cookie_header, Instant now);

  // Adds a cookie as it is (jar files), replacing the one of the same
  // domain, path and name.
  void insert(Cookie cookie);

  // The Cookie header value for a request to `url`, or "" when nothing
  // matches: longer paths first, then older cookies first. Drops expired
  // cookies on the way.
  std::string cookie_header(const RequestUrl& url, Instant now);

  // Every cookie in key order.
  void for_each(const std::function<void(const Cookie&)>& visit) const;

  [[nodiscard]] std::size_t size() const;

  // Counts every change to what the jar holds (stored, replaced, removed,
  // expired), so a reader can tell whether anything changed since it looked.
  [[nodiscard]] std::uint64_t changes() const { return changes_; }

  // The earliest expiry among the persistent cookies: when the jar file's
  // text next changes by time alone. None when no cookie is persistent.
  [[nodiscard]] std::optional<Instant> next_expiry() const;

 private:
  using ByName = std::map<std::string, Cookie>;
  using ByPath = std::map<std::string, ByName>;

  void remove(const std::string& domain, const std::string& path, const std::string& name);
  void drop_expired(Instant now);

  std::map<std::string, ByPath> cookies_;
  std::uint64_t next_created_ = 1;
  std::uint64_t changes_ = 0;
};

// Applies the storage model to a parsed header for a response from `url`:
// nothing when the Domain attribute does not cover the host.
std::optional<Cookie> cookie_from_response(const SetCookie& parsed, const RequestUrl& url,
                                           Instant now);

}  // namespace tuvo::cookies
