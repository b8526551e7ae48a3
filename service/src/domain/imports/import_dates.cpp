/*
 * Reads date texts by fixed character positions and turns them into wire instants, giving nothing
 * for a text that does not fit. A text takes one of three paths: exactly ten characters are a day,
 * a text with an offset goes to parseInstant, and the rest is read as wall-clock time and placed
 * by a zone. The offset test has to come before the wall-clock reading, which accepts no offset.
 */
#include "domain/imports/import_dates.hpp"

#include "domain/instant.hpp"

namespace tuvo::domain::imports {

namespace {

std::optional<int> number(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Looks only past the first 16 characters, the length of "YYYY-MM-DDTHH:MM", so the hyphens of the
// date are not taken for an offset: in "2024-03-05T10:00-05:00" the tail is "-05:00".
bool has_offset(std::string_view text) {
  if (text.size() <= 16) return false;
  const auto tail = text.substr(16);
  return tail.find_first_of("Zz+") != std::string_view::npos ||
         tail.find('-') != std::string_view::npos;
}

// "YYYY-MM-DDTHH:MM[:SS[.fff]]" without an offset, as a wall-clock time.
std::optional<LocalTime> floating(std::string_view text) {
  const auto day = leading_date(text);
  if (!day || text.size() < 16 || (text[10] != 'T' && text[10] != ' ')) return std::nullopt;
  const auto hour = number(text, 11, 2);
  const auto minute = number(text, 14, 2);
  if (!hour || !minute || text[13] != ':' || *hour > 23 || *minute > 59) return std::nullopt;
  int second = 0;
  int millis = 0;
  std::size_t pos = 16;
  if (pos < text.size() && text[pos] == ':') {
    const auto s = number(text, pos + 1, 2);
    if (!s || *s > 59) return std::nullopt;
    second = *s;
    pos += 3;
    if (pos < text.size() && text[pos] == '.') {
      int scale = 100;
      for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        // The digits weigh 100, 10, 1 and then 0, so those past the third add nothing: ".1234567"
        // gives 100 + 20 + 3 = 123, and ".5" gives 500.
        millis += (text[pos] - '0') * scale;
        scale /= 10;
      }
    }
  }
  // Leftover text rejects the whole value instead of being ignored.
  if (pos != text.size()) return std::nullopt;
  using namespace std::chrono;
  return LocalTime{local_days{*day}.time_since_epoch() + hours{*hour} + minutes{*minute} +
                   seconds{second} + milliseconds{millis}};
}

std::optional<std::string> wire(Instant at) {
  if (!inWireRange(at)) return std::nullopt;
  return formatInstant(at);
}

}  // namespace

std::optional<std::chrono::year_month_day> leading_date(std::string_view text) {
  const auto y = number(text, 0, 4);
  const auto m = number(text, 5, 2);
  const auto d = number(text, 8, 2);
  // The numbers are tested first: a day read at positions 8 and 9 proves there are ten characters,
  // so positions 4 and 7 exist.
  if (!y || !m || !d || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year{*y},
                                        std::chrono::month{static_cast<unsigned>(*m)},
                                        std::chrono::day{static_cast<unsigned>(*d)}};
  // Digits alone do not make a date: 2023-02-29 stops here.
  if (!day.ok()) return std::nullopt;
  return day;
}

std::string date_only(std::chrono::year_month_day day, const Zone& zone) {
  using namespace std::chrono;
  return formatInstant(
      zone.toInstant(LocalTime{local_days{day}.time_since_epoch() + hours{23} + minutes{59}}));
}

std::optional<std::string> flexible_instant(std::string_view text, const Zone& zone) {
  if (text.size() == 10) {
    if (const auto day = leading_date(text)) return date_only(*day, zone);
    return std::nullopt;
  }
  if (has_offset(text)) {
    if (const auto at = parseInstant(text)) return wire(*at);
    return std::nullopt;
  }
  if (const auto local = floating(text)) return wire(zone.toInstant(*local));
  return std::nullopt;
}

std::optional<std::string> instant_in_zone(std::string_view local_text, std::string_view zone_name,
                                           const Zone& fallback) {
  if (has_offset(local_text)) return flexible_instant(local_text, fallback);
  // The named zone also decides where 23:59 falls when the text is only a day.
  const auto named = Zone::named(zone_name);
  return flexible_instant(local_text, named ? *named : fallback);
}

}  // namespace tuvo::domain::imports
