#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cookies/cookie.hpp"

namespace tuvo::cookies {

// The range cookie times are kept in: RFC 6265 rejects years before 1601, and
// four-digit years keep every written form valid.
Instant earliest_instant();
Instant latest_instant();

// `now` plus `seconds`, held inside the range above.
Instant add_seconds_clamped(Instant now, std::int64_t seconds);

// The cookie-date algorithm of RFC 6265 section 5.1.1 (Expires attribute).
std::optional<Instant> parse_cookie_date(std::string_view text);

// "Mon, 14 Dec 2026 10:00:00 GMT"
std::string format_http_date(Instant when);

// "2026-12-14T10:00:00Z"
std::string format_utc_timestamp(Instant when);

// Reads "YYYY-MM-DDTHH:MM:SS" with optional fractional seconds, then "Z" or a
// numeric offset. Fractions are dropped.
std::optional<Instant> parse_utc_timestamp(std::string_view text);

}  // namespace tuvo::cookies
