// Instants on the wire: "YYYY-MM-DDTHH:MM:SS.mmmZ", always UTC with milliseconds, so text order
// equals time order (the store relies on that for range queries).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::domain {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// The one wire form, e.g. "2024-03-10T07:00:00.000Z".
std::string formatInstant(Instant at);

// Reads an ISO 8601 date-time: "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by "Z" or an offset
// "+HH:MM" / "-HH:MM" (also "+HHMM"). Fractions beyond milliseconds are truncated. Returns nothing
// for anything else, including out-of-range fields (month 13, 25:00, 31 February).
std::optional<Instant> parseInstant(std::string_view text);

// Reads and re-writes in the wire form; nothing when unreadable.
std::optional<std::string> normaliseInstant(std::string_view text);

Instant nowInstant();

}  // namespace tuvo::domain
