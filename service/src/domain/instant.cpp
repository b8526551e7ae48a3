/*
 * Converts between instants and their wire text, which is UTC with milliseconds. Parsing reads
 * fields at fixed positions up to the minute, then moves a cursor through the optional seconds and
 * fraction and the required offset. Normalising is a parse followed by a format, so accepted
 * spellings of one moment end up as the same text.
 */
#include "domain/instant.hpp"

#include <chrono>

#include <cstdio>

namespace tuvo::domain {

namespace {

// Reads exactly `count` decimal digits at `pos`.
std::optional<int> digits(std::string_view text, std::size_t pos, std::size_t count) {
  // Reading past the end is a plain failure, so callers need not check the length first.
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool expect(std::string_view text, std::size_t pos, char c) {
  return pos < text.size() && text[pos] == c;
}

}  // namespace

std::string formatInstant(Instant at) {
  // Floor rounds towards the past, so the time of day is not negative before 1970: -1 ms gives
  // 1969-12-31T23:59:59.999Z.
  const auto day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss<std::chrono::milliseconds> tod{at - day};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), int(tod.hours().count()),
                int(tod.minutes().count()), int(tod.seconds().count()),
                int(tod.subseconds().count()));
  return buffer;
}

std::optional<Instant> parseInstant(std::string_view text) {
  const auto year = digits(text, 0, 4);
  const auto month = digits(text, 5, 2);
  const auto day = digits(text, 8, 2);
  if (!year || !month || !day || !expect(text, 4, '-') || !expect(text, 7, '-') ||
      !(expect(text, 10, 'T') || expect(text, 10, 't') || expect(text, 10, ' '))) {
    return std::nullopt;
  }
  const auto hour = digits(text, 11, 2);
  const auto minute = digits(text, 14, 2);
  if (!hour || !minute || !expect(text, 13, ':')) return std::nullopt;
  std::size_t pos = 16;
  int second = 0;
  int millis = 0;
  if (expect(text, pos, ':')) {
    const auto s = digits(text, pos + 1, 2);
    if (!s) return std::nullopt;
    second = *s;
    pos += 3;
    if (expect(text, pos, '.') || expect(text, pos, ',')) {
      ++pos;
      int scale = 100;
      const std::size_t start = pos;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Scale runs 100, 10, 1, 0, so ".5" gives 500 and ".1239" gives 123; further digits are
        // read but cut off, not rounded.
        if (scale > 0) millis += (text[pos] - '0') * scale;
        scale /= 10;
        ++pos;
      }
      if (pos == start) return std::nullopt;
    }
  }
  int offsetMinutes = 0;
  if (expect(text, pos, 'Z') || expect(text, pos, 'z')) {
    ++pos;
  } else if (expect(text, pos, '+') || expect(text, pos, '-')) {
    const int sign = text[pos] == '-' ? -1 : 1;
    const auto oh = digits(text, pos + 1, 2);
    if (!oh) return std::nullopt;
    pos += 3;
    if (expect(text, pos, ':')) ++pos;
    const auto om = digits(text, pos, 2);
    if (!om || *oh > 23 || *om > 59) return std::nullopt;
    pos += 2;
    offsetMinutes = sign * (*oh * 60 + *om);
  } else {
    // A time without Z or an offset does not name one moment, so it is refused instead of being
    // taken as UTC.
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{*year},
                                        std::chrono::month(unsigned(*month)),
                                        std::chrono::day(unsigned(*day))};
  // Impossible dates such as 30 February fail ok(), and a leap second written as 60 is refused
  // too.
  if (!ymd.ok() || *hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  const auto local = std::chrono::sys_days{ymd} + std::chrono::hours{*hour} +
                     std::chrono::minutes{*minute} + std::chrono::seconds{second} +
                     std::chrono::milliseconds{millis};
  // The offset is taken away to reach UTC: 09:00+05:30 has offsetMinutes 330 and becomes 03:30Z.
  // The range is tested after this, as the shift can cross a limit.
  const Instant at{local - std::chrono::minutes{offsetMinutes}};
  if (!inWireRange(at)) return std::nullopt;
  return at;
}

std::optional<std::string> normaliseInstant(std::string_view text) {
  const auto at = parseInstant(text);
  if (!at) return std::nullopt;
  return formatInstant(*at);
}

Instant nowInstant() {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

}  // namespace tuvo::domain
