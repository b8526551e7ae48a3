// A user's time zone: an IANA zone (with its daylight-saving rules) or a fixed offset.
//
// Day-based reads carry only `tzOffset` (UTC minus local, in minutes). A fixed offset is enough to
// find "today", but not to step a recurring task across a daylight-saving change, so the service
// also accepts an IANA zone name ("Europe/Berlin") from the client and remembers it per user.
#pragma once

#include "domain/instant.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace tuvo::domain {

// Wall-clock time in some zone, without the zone.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;
using LocalDays = std::chrono::local_time<std::chrono::days>;

// Offsets the service accepts: UTC-12:00 to UTC+14:00, written as `tzOffset` (UTC minus local).
inline constexpr int kMinTzOffset = -14 * 60;
inline constexpr int kMaxTzOffset = 12 * 60;

class Zone {
 public:
  // A zone at a fixed distance from UTC, in minutes east of UTC (local minus UTC).
  static Zone fixed(int minutesEast);
  // From the `tzOffset` convention (UTC minus local).
  static Zone fromTzOffset(int tzOffset) { return fixed(-tzOffset); }
  // An IANA zone from the system's database; nothing for an unknown name.
  static std::optional<Zone> named(std::string_view name);
  static Zone utc() { return fixed(0); }

  bool isNamed() const { return zone_ != nullptr; }
  // The IANA name, or "" for a fixed offset.
  std::string name() const;
  // Local minus UTC at `at`, in minutes.
  int minutesEastAt(Instant at) const;

  LocalTime toLocal(Instant at) const;
  // A wall-clock time back to an instant. A time that a daylight-saving change skips (02:30 on a
  // spring-forward night) is moved forward by the length of the gap (to 03:30); a time that occurs
  // twice (fall back) takes the earlier of the two instants.
  Instant toInstant(LocalTime local) const;

  // The instant at which the local day containing `at` begins.
  Instant startOfDay(Instant at) const;
  // The instant at which the local calendar day `day` begins.
  Instant startOfDay(LocalDays day) const;

 private:
  Zone(const date::time_zone* zone, int minutesEast) : zone_(zone), minutesEast_(minutesEast) {}
  const date::time_zone* zone_ = nullptr;
  int minutesEast_ = 0;
};

// Which zone a day-based read uses. `tzOffset` (UTC minus local) is what the client says the offset
// is right now; a remembered or supplied IANA zone is used only when it agrees with it at `now`
// (otherwise the person has moved, or the name is stale, and the plain offset is the truth).
// Without `tzOffset` the IANA zone is used as it is, else UTC.
Zone zoneForRead(std::optional<int> tzOffset, const std::optional<std::string>& ianaName,
                 Instant now);

// Which zone a write that schedules in local time (the next occurrence of a recurring task) uses:
// the IANA zone when known, else the last offset the client reported, else UTC.
Zone zoneForSchedule(const std::optional<std::string>& ianaName, std::optional<int> lastTzOffset);

}  // namespace tuvo::domain
