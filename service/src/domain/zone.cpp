/*
 * Converts between instants and wall-clock time, either through the time zone database or with a
 * constant offset. A null `zone_` marks the fixed kind, and the conversions branch on it. The
 * start of a day is found by going to local time, flooring to the day and converting back, so
 * daylight-saving rules apply to midnight too. The two free functions at the end pick a zone from
 * an IANA name and an offset, with UTC as the last resort.
 */
#include "domain/zone.hpp"

#include <date/tz.h>

#include <exception>

namespace tuvo::domain {

namespace {
using std::chrono::minutes;
}

Zone Zone::fixed(int minutesEast) { return Zone{nullptr, minutesEast}; }

std::optional<Zone> Zone::named(std::string_view name) {
  // Length and characters are checked before the lookup, so an empty name, or one with a dot or a
  // space, never reaches the database.
  if (name.empty() || name.size() > 64) return std::nullopt;
  for (const char c : name) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-' || c == '+';
    if (!allowed) return std::nullopt;
  }
  try {
    // locate_zone throws for an unknown name, which the catch turns into an empty result. The zone
    // belongs to the library's database, so Zone only points to it.
    return Zone{date::locate_zone(std::string{name}), 0};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string Zone::name() const { return zone_ ? std::string{zone_->name()} : std::string{}; }

int Zone::minutesEastAt(Instant at) const {
  if (!zone_) return minutesEast_;
  // floor rounds down for instants before 1970 as well, where a cast would round towards zero.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at).time_since_epoch();
  const auto info = zone_->get_info(date::sys_seconds{seconds});
  return int(std::chrono::duration_cast<minutes>(info.offset).count());
}

LocalTime Zone::toLocal(Instant at) const {
  return LocalTime{at.time_since_epoch() + minutes{minutesEastAt(at)}};
}

Instant Zone::toInstant(LocalTime local) const {
  // Local time is UTC plus the offset, so 00:00 local at 120 minutes east is 22:00 UTC the day
  // before.
  if (!zone_) return Instant{local.time_since_epoch() - minutes{minutesEast_}};
  const auto seconds = std::chrono::floor<std::chrono::seconds>(local).time_since_epoch();
  const auto info = zone_->get_info(date::local_seconds{seconds});
  // Unique and ambiguous times use the first interpretation (the earlier instant); a skipped time
  // uses the offset in force before the gap, which lands as far after the gap as it was into it.
  return Instant{local.time_since_epoch() -
                 std::chrono::duration_cast<std::chrono::milliseconds>(info.first.offset)};
}

Instant Zone::startOfDay(Instant at) const {
  // The floor must be taken in local time: 23:30 UTC at 60 minutes east is already 00:30 the next
  // day, which began at 23:00 UTC.
  return startOfDay(std::chrono::floor<std::chrono::days>(toLocal(at)));
}

Instant Zone::startOfDay(LocalDays day) const {
  return toInstant(LocalTime{day.time_since_epoch()});
}

Zone zoneForRead(std::optional<int> tzOffset, const std::optional<std::string>& ianaName,
                 Instant now) {
  std::optional<Zone> named;
  if (ianaName) named = Zone::named(*ianaName);
  if (!tzOffset) return named ? *named : Zone::utc();
  // The sign flips because tzOffset is UTC minus local: -120 agrees with a zone that is 120
  // minutes east at `now`.
  if (named && named->minutesEastAt(now) == -*tzOffset) return *named;
  return Zone::fromTzOffset(*tzOffset);
}

Zone zoneForSchedule(const std::optional<std::string>& ianaName, std::optional<int> lastTzOffset) {
  if (ianaName) {
    if (auto named = Zone::named(*ianaName)) return *named;
  }
  if (lastTzOffset) return Zone::fromTzOffset(*lastTzOffset);
  return Zone::utc();
}

}  // namespace tuvo::domain
