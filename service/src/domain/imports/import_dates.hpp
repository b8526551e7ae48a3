#pragma once
// Dates as other applications write them, turned into wire instants. A day without a time of day
// becomes 23:59 local time in the importing person's zone (the date-only convention of tasks).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "domain/zone.hpp"

namespace tuvo::domain::imports {

// "YYYY-MM-DD" at the start of `text` (what follows is not read); nothing when it is not a date.
std::optional<std::chrono::year_month_day> leading_date(std::string_view text);

// The date-only instant of `day` in `zone`: its local 23:59.
std::string date_only(std::chrono::year_month_day day, const Zone& zone);

// One of: "YYYY-MM-DD" (a day: date_only), a date-time with "Z" or an offset (that instant), or a
// floating date-time "YYYY-MM-DDTHH:MM[:SS[.fff]]" (that wall-clock time in `zone`). Nothing for
// anything else.
std::optional<std::string> flexible_instant(std::string_view text, const Zone& zone);

// A wall-clock date-time in the named IANA zone ("UTC", "Europe/Berlin"); a name the service does
// not know (Windows zone names) reads the time in `fallback`. A text with its own offset keeps it.
std::optional<std::string> instant_in_zone(std::string_view local_text, std::string_view zone_name,
                                           const Zone& fallback);

}  // namespace tuvo::domain::imports
