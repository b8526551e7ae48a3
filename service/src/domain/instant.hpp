// Instants on the wire: "YYYY-MM-DDTHH:MM:SS.mmmZ", always UTC with milliseconds, so text order
// equals time order (the store relies on that for range queries).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo::domain {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// The instants the wire form can carry: four-digit years, 0000-01-01 to 9999-12-31 in UTC. Every
// instant read is in this range, and nothing outside it may be stored.
inline constexpr Instant kEarliestInstant{
    std::chrono::sys_days{std::chrono::year{0} / std::chrono::January / 1}};
inline constexpr Instant kLatestInstant{
    std::chrono::sys_days{std::chrono::year{9999} / std::chrono::December / 31} +
    std::chrono::days{1} - std::chrono::milliseconds{1}};
constexpr bool inWireRange(Instant at) { return at >= kEarliestInstant && at <= kLatestInstant; }

// The one wire form, e.g. "2024-03-10T07:00:00.000Z".
std::string formatInstant(Instant at);

// Reads an ISO 8601 date-time: "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by "Z" or an offset
// "+HH:MM" / "-HH:MM" (also "+HHMM"). Fractions beyond milliseconds are truncated. Returns nothing
// for anything else, including out-of-range fields (month 13, 25:00, 31 February) and offsets
// that carry the instant out of the wire range ("9999-12-31T23:30-01:00").
std::optional<Instant> parseInstant(std::string_view text);

// Reads and re-writes in the wire form; nothing when unreadable.
std::optional<std::string> normaliseInstant(std::string_view text);

Instant nowInstant();

}  // namespace tuvo::domain
