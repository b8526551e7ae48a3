#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tuvo::cookies {

// Cookie times are whole seconds of UTC.
using Instant = std::chrono::sys_seconds;

Instant now_utc();

enum class SameSite { Strict, Lax, None };

// Where a cookie may be sent. HostOnly: exactly `value`; Suffix: `value` and
// its subdomains. NotPresent and Empty only come from jar files written
// elsewhere; such cookies are kept and written back but never sent.
enum class DomainKind { HostOnly, Suffix, NotPresent, Empty };

struct CookieDomain {
  DomainKind kind = DomainKind::NotPresent;
  std::string value;  // lower case, no leading dot; empty for NotPresent and Empty
  bool operator==(const CookieDomain&) const = default;
};

// One stored cookie: its name and value, the attributes it arrived with (so
// the jar file can repeat them), and what the store derived from them.
struct Cookie {
  std::string name;
  std::string value;

  bool http_only = false;
  std::optional<SameSite> same_site{};
  bool partitioned = false;
  bool secure = false;
  std::optional<std::int64_t> max_age{};  // the Max-Age attribute, in seconds
  std::optional<Instant> expires{};       // the Expires attribute

  std::string path;
  bool path_from_attribute = false;  // false: the default path of the setting URL
  CookieDomain domain;
  std::optional<Instant> expiry{};  // none: lasts until the process ends

  std::uint64_t created = 0;  // insertion order, for sending older cookies first

  [[nodiscard]] bool persistent() const { return expiry.has_value(); }
  [[nodiscard]] bool expired(Instant now) const { return expiry && *expiry <= now; }
};

}  // namespace tuvo::cookies
