/*
 * Converts between cookie times and their text forms, at whole-second precision in UTC. Both
 * parsers validate the fields before to_instant() builds the result, since that function checks
 * nothing itself, and both return nothing for bad input. parse_cookie_date() is lenient about
 * order and separators, while parse_utc_timestamp() expects fixed positions. Both formatters split
 * the instant through to_civil(). The functions share no mutable state.
 */
#include "cookies/cookie_time.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <vector>

namespace tuvo::cookies {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts at Sunday to line up with weekday::c_encoding(), where Sunday is 0.
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The colon, 0x3A, falls in the gap between two ranges, so "10:00:00" stays one token, while the
// hyphen splits "14-Dec-26" into three.
bool is_delimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// Reads 1 to `max` digits at `pos`; the next character, if any, must not be a digit.
std::optional<int> leading_number(std::string_view token, std::size_t& pos, std::size_t min,
                                  std::size_t max) {
  std::size_t start = pos;
  int value = 0;
  while (pos < token.size() && is_digit(token[pos]) && pos - start < max) {
    value = value * 10 + (token[pos] - '0');
    ++pos;
  }
  std::size_t count = pos - start;
  if (count < min) return std::nullopt;
  // A longer run of digits fails as a whole instead of being cut: with a `max` of 2, "2026" is not
  // read as 20. Other text after the digits is accepted, so "14th" gives 14.
  if (pos < token.size() && is_digit(token[pos])) return std::nullopt;
  return value;
}

struct Hms {
  int hour, minute, second;
};

// Each leading_number() call moves `pos` past its digits, so the colon is expected right there.
// Ranges are not checked here: "99:99:99" matches and is turned down later by parse_cookie_date().
std::optional<Hms> match_time(std::string_view token) {
  std::size_t pos = 0;
  auto h = leading_number(token, pos, 1, 2);
  if (!h || pos >= token.size() || token[pos] != ':') return std::nullopt;
  ++pos;
  auto m = leading_number(token, pos, 1, 2);
  if (!m || pos >= token.size() || token[pos] != ':') return std::nullopt;
  ++pos;
  auto s = leading_number(token, pos, 1, 2);
  if (!s) return std::nullopt;
  return Hms{*h, *m, *s};
}

std::optional<int> match_number(std::string_view token, std::size_t min, std::size_t max) {
  std::size_t pos = 0;
  return leading_number(token, pos, min, max);
}

// Compares the first three letters only, ignoring case, so "december" gives 12.
std::optional<int> match_month(std::string_view token) {
  if (token.size() < 3) return std::nullopt;
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    const char* name = kMonths.at(i);
    if (lower(token[0]) == lower(name[0]) && lower(token[1]) == name[1] &&
        lower(token[2]) == name[2]) {
      return static_cast<int>(i) + 1;
    }
  }
  return std::nullopt;
}

// Callers pass a valid date: sys_days would roll 30 February 2026 over to 2 March without an
// error.
Instant to_instant(int year, int month, int day, int hour, int minute, int second) {
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

struct Civil {
  int year;
  unsigned month, day, hour, minute, second, weekday;
};

Civil to_civil(Instant when) {
  // floor rounds towards the past, so one second before 1970 falls on 31 December at 23:59:59
  // rather than getting a negative time of day.
  const auto day_start = std::chrono::floor<days>(when);
  const std::chrono::year_month_day date{day_start};
  const std::chrono::hh_mm_ss<seconds> time{when - day_start};
  return Civil{static_cast<int>(date.year()),
               static_cast<unsigned>(date.month()) % 13U,
               static_cast<unsigned>(date.day()) % 32U,
               static_cast<unsigned>(time.hours().count()) % 24U,
               static_cast<unsigned>(time.minutes().count()) % 60U,
               static_cast<unsigned>(time.seconds().count()) % 60U,
               std::chrono::weekday{day_start}.c_encoding() % 7U};
}

std::optional<int> fixed_digits(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

Instant now_utc() { return std::chrono::floor<seconds>(std::chrono::system_clock::now()); }

Instant earliest_instant() { return to_instant(1601, 1, 1, 0, 0, 0); }

Instant latest_instant() { return to_instant(9999, 12, 31, 23, 59, 59); }

// Expects `now` inside the range. The comparison with the room left on each side comes before the
// addition, so even the largest int64 delta cannot overflow and gives latest_instant().
Instant add_seconds_clamped(Instant now, std::int64_t delta) {
  const auto room_up = (latest_instant() - now).count();
  const auto room_down = (now - earliest_instant()).count();
  if (delta >= room_up) return latest_instant();
  if (delta <= -room_down) return earliest_instant();
  return now + seconds{delta};
}

std::optional<Instant> parse_cookie_date(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_delimiter(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_delimiter(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }

  std::optional<Hms> time;
  std::optional<int> day;
  std::optional<int> month;
  std::optional<int> year;
  // Each token goes to the first unset field that accepts it. Time is tried before day because
  // "10:00:00" would otherwise be read as day 10. In "Mon, 14 Dec 2026 10:00:00 GMT", "Mon" and
  // "GMT" fit nothing, "14" is the day, and "2026" is too long for a day and becomes the year.
  // Once the day is set, a second two-digit number can be the year, as in "14 Dec 26".
  for (auto token : tokens) {
    if (!time) {
      if (auto t = match_time(token)) {
        time = t;
        continue;
      }
    }
    if (!day) {
      if (auto d = match_number(token, 1, 2)) {
        day = d;
        continue;
      }
    }
    if (!month) {
      if (auto m = match_month(token)) {
        month = m;
        continue;
      }
    }
    if (!year) {
      if (auto y = match_number(token, 2, 4)) {
        year = y;
        continue;
      }
    }
  }
  if (!time || !day || !month || !year) return std::nullopt;
  int y = *year;
  // Two-digit years get a century: 94 becomes 1994 and 26 becomes 2026. A three-digit year such as
  // 199 stays as it is and fails the 1601 limit.
  if (y >= 70 && y <= 99) y += 1900;
  if (y >= 0 && y <= 69) y += 2000;
  if (*day < 1 || *day > 31 || y < 1601 || time->hour > 23 || time->minute > 59 ||
      time->second > 59) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{y},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Catches days the month does not have, such as 30 February.
  if (!date.ok()) return std::nullopt;
  return to_instant(y, *month, *day, time->hour, time->minute, time->second);
}

std::string format_http_date(Instant when) {
  const Civil c = to_civil(when);
  std::array<char, 64> out{};
  std::snprintf(out.data(), out.size(), "%s, %02u %s %04d %02u:%02u:%02u GMT",
                kWeekdays.at(c.weekday), c.day, kMonths.at(c.month - 1), c.year, c.hour, c.minute,
                c.second);
  return out.data();
}

std::string format_utc_timestamp(Instant when) {
  const Civil c = to_civil(when);
  std::array<char, 64> out{};
  std::snprintf(out.data(), out.size(), "%04d-%02u-%02uT%02u:%02u:%02uZ", c.year, c.month, c.day,
                c.hour, c.minute, c.second);
  return out.data();
}

std::optional<Instant> parse_utc_timestamp(std::string_view text) {
  auto year = fixed_digits(text, 0, 4);
  auto month = fixed_digits(text, 5, 2);
  auto day = fixed_digits(text, 8, 2);
  auto hour = fixed_digits(text, 11, 2);
  auto minute = fixed_digits(text, 14, 2);
  auto second = fixed_digits(text, 17, 2);
  // The digit checks come first: `second` being set proves at least 19 characters, so the
  // separator indexes are in range.
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  if (*month < 1 || *month > 12 || *hour > 23 || *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok()) return std::nullopt;
  std::size_t pos = 19;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const std::size_t digits_start = pos;
    while (pos < text.size() && is_digit(text[pos])) ++pos;
    if (pos == digits_start) return std::nullopt;
  }
  std::int64_t offset_seconds = 0;
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos] == '+' ? 1 : -1;
    auto oh = fixed_digits(text, pos + 1, 2);
    auto om = fixed_digits(text, pos + 4, 2);
    // `om` being set proves that the text reaches past pos + 3, so reading the colon is in range.
    if (!oh || !om || text[pos + 3] != ':' || *oh > 23 || *om > 59) return std::nullopt;
    offset_seconds = sign * (*oh * 3600 + *om * 60);
    pos += 6;
  } else {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  // A leap second, 60, is accepted above and stored as 59.
  const Instant local = to_instant(*year, *month, *day, *hour, *minute, std::min(*second, 59));
  // The offset is how far local time runs ahead of UTC: "10:00:00+02:00" has an offset of 7200
  // seconds and gives 08:00:00Z.
  return local - seconds{offset_seconds};
}

}  // namespace tuvo::cookies
