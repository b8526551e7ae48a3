#pragma once
// Instants as the wire and the database carry them: "YYYY-MM-DDTHH:MM:SS.mmmZ" (UTC, milliseconds).
// Because the form is fixed, text order equals time order, which the store relies on.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tuvo {

using Clock = std::chrono::system_clock;

std::string format_instant(Clock::time_point when);
std::optional<Clock::time_point> parse_instant(std::string_view text);
inline std::string now_instant() { return format_instant(Clock::now()); }

// An RFC 5322 date for mail headers ("Tue, 02 Jan 2024 10:00:00 +0000").
std::string format_mail_date(Clock::time_point when);

}  // namespace tuvo
