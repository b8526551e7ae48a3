/*
 * Converts between time points and their UTC text forms, one for storage and the wire and one for
 * mail headers. The parser reads what the formatter writes, and an instant survives the round trip
 * to the millisecond.
 */
#include "util/time.hpp"

#include <cstdio>
#include <ctime>

namespace tuvo {

std::string format_instant(Clock::time_point when) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
  auto secs = static_cast<std::time_t>(ms.count() / 1000);
  auto millis = static_cast<int>(ms.count() % 1000);
  // Division truncates toward zero, so instants before 1970 leave a negative remainder. For -1 ms,
  // secs 0 and millis -1 become -1 and 999, giving 23:59:59.999 on the day before the epoch.
  if (millis < 0) {
    millis += 1000;
    --secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

std::optional<Clock::time_point> parse_instant(std::string_view text) {
  // Accepts the canonical form and the same without milliseconds.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  const std::string copy(text);
  char tail[4] = {};
  int used = 0;
  // `%1[Z]` makes the final Z count as a conversion, and `%n` records how much was read, so
  // comparing it with the size rejects trailing text.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%1[Z]%n", &y, &mo, &d, &h, &mi, &s, &ms,
                  tail, &used) != 8 ||
      static_cast<std::size_t>(used) != copy.size()) {
    // The failed first attempt may already have stored milliseconds, which the shorter form would
    // otherwise inherit.
    ms = 0;
    used = 0;
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%1[Z]%n", &y, &mo, &d, &h, &mi, &s, tail,
                    &used) != 7 ||
        static_cast<std::size_t>(used) != copy.size()) {
      return std::nullopt;
    }
  }
  // Second 60 is let through for leap seconds and rolls over: 23:59:60 becomes 00:00:00 of the
  // next day.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{unsigned(mo)},
                                        std::chrono::day{unsigned(d)}};
  // Catches days the month does not have, such as 30 February, which pass the range check above.
  if (!ymd.ok()) return std::nullopt;
  const auto day = std::chrono::sys_days{ymd};
  return Clock::time_point{day} + std::chrono::hours{h} + std::chrono::minutes{mi} +
         std::chrono::seconds{s} + std::chrono::milliseconds{ms};
}

std::string format_mail_date(Clock::time_point when) {
  const auto secs = Clock::to_time_t(when);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  // Fixed English names, because strftime would follow the process locale.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday],
                tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace tuvo
