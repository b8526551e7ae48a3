/*
 * Checks how wall-clock times become instants in named zones and fixed offsets, and how a zone is
 * picked from a client's offset and zone name. Expected instants are compared as UTC text with
 * milliseconds, so a wrong offset shows up directly as a wrong hour. Offsets passed in count
 * minutes west of UTC, while minutesEastAt answers minutes east, so the sign flips between them.
 */
#include "domain/zone.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using namespace std::chrono;

// The result is dereferenced without a check, so the text must be a valid instant.
Instant at(const char* text) { return *parseInstant(text); }

// Builds a time with no zone attached: local midnight of the date plus hours and minutes. It
// becomes an instant only through a Zone.
LocalTime local(int y, unsigned m, unsigned d, int hh, int mm) {
  return LocalTime{std::chrono::local_days{std::chrono::year{y} / m / d}} + hours{hh} + minutes{mm};
}

struct ToInstantCase {
  const char* zone;
  LocalTime local;
  const char* expected;
  const char* why;
};

class ZoneToInstant : public ::testing::TestWithParam<ToInstantCase> {};

// The zone is asserted first because it is dereferenced on the next line.
TEST_P(ZoneToInstant, ResolvesWallClockTime) {
  const auto& c = GetParam();
  const auto zone = Zone::named(c.zone);
  ASSERT_TRUE(zone.has_value()) << c.zone;
  EXPECT_EQ(formatInstant(zone->toInstant(c.local)), c.expected) << c.why;
}

// A skipped time is read with the offset from before the gap: 02:30 at UTC-5 is 07:30Z, which New
// York clocks show as 03:30. A repeated time takes the first pass: 02:30 in Sydney at UTC+11 is
// 15:30Z the day before, an hour ahead of the second pass at UTC+10.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneToInstant,
    ::testing::Values(
        ToInstantCase{"America/New_York", local(2024, 3, 9, 9, 0), "2024-03-09T14:00:00.000Z",
                      "standard time, UTC-5"},
        ToInstantCase{"America/New_York", local(2024, 3, 10, 9, 0), "2024-03-10T13:00:00.000Z",
                      "daylight time, UTC-4"},
        ToInstantCase{"America/New_York", local(2024, 3, 10, 2, 30), "2024-03-10T07:30:00.000Z",
                      "02:30 is skipped; it moves forward by the gap to 03:30 EDT"},
        ToInstantCase{"America/New_York", local(2024, 11, 3, 1, 30), "2024-11-03T05:30:00.000Z",
                      "01:30 happens twice; the earlier (EDT) wins"},
        ToInstantCase{"Europe/Berlin", local(2024, 3, 31, 2, 15), "2024-03-31T01:15:00.000Z",
                      "skipped hour in Berlin"},
        ToInstantCase{"Asia/Kolkata", local(2024, 6, 1, 0, 0), "2024-05-31T18:30:00.000Z",
                      "half-hour zone without daylight saving"},
        ToInstantCase{"Australia/Sydney", local(2024, 4, 7, 2, 30), "2024-04-06T15:30:00.000Z",
                      "southern autumn fall-back, earlier of two"}));

// The sign is that of JavaScript's getTimezoneOffset, UTC minus local time. So -330 lies 330
// minutes east, and local midnight falls at 18:30Z on the previous day.
TEST(Zone, FixedOffsetFollowsTzOffsetSign) {
  const Zone zone = Zone::fromTzOffset(-330);  // UTC+05:30
  EXPECT_EQ(zone.minutesEastAt(Instant{}), 330);
  EXPECT_EQ(formatInstant(zone.toInstant(local(2024, 6, 1, 0, 0))), "2024-05-31T18:30:00.000Z");
  EXPECT_FALSE(zone.isNamed());
}

// A name must match a known zone exactly; even a trailing space refuses it. The UTC check at the
// end shows that the lookup does not simply refuse everything.
TEST(Zone, UnknownOrOddNamesAreRefused) {
  for (const char* name : {"", "Mars/Olympus", "../../etc/passwd", "Europe/Berlin ", "UTC;DROP"}) {
    EXPECT_FALSE(Zone::named(name).has_value()) << name;
  }
  EXPECT_TRUE(Zone::named("UTC").has_value());
}

// The day is the local one that contains the instant. In Havana 12:00Z is 08:00 on 10 March; that
// day has no 00:00, so it starts at 01:00 local time (UTC-4), which is 05:00Z.
TEST(Zone, StartOfDayAcrossSpringForward) {
  const auto zone = *Zone::named("America/Sao_Paulo");  // no DST since 2019: plain -03:00
  EXPECT_EQ(formatInstant(zone.startOfDay(at("2024-06-01T12:00:00.000Z"))),
            "2024-06-01T03:00:00.000Z");
  const auto havana = *Zone::named("America/Havana");  // DST starts at midnight: 00:00 is skipped
  EXPECT_EQ(formatInstant(havana.startOfDay(at("2024-03-10T12:00:00.000Z"))),
            "2024-03-10T05:00:00.000Z");
}

struct ReadZoneCase {
  std::optional<int> tzOffset;
  std::optional<std::string> name;
  bool expectNamed;
  int expectEast;
};

class ZoneForRead : public ::testing::TestWithParam<ReadZoneCase> {};

// The name is trusted only if its offset at now equals the given one, so the fixed July instant
// matters: in winter Berlin would be at 60, not 120, and the first two rows would swap.
TEST_P(ZoneForRead, PrefersANamedZoneThatAgreesWithTheOffset) {
  const auto& c = GetParam();
  const Instant now = at("2024-07-01T12:00:00.000Z");  // Berlin is UTC+2 in July
  const Zone zone = zoneForRead(c.tzOffset, c.name, now);
  EXPECT_EQ(zone.isNamed(), c.expectNamed);
  EXPECT_EQ(zone.minutesEastAt(now), c.expectEast);
}

// An offset alone gives a fixed zone, a name alone gives the named zone, and neither gives UTC. An
// unknown name counts as no name.
INSTANTIATE_TEST_SUITE_P(Table, ZoneForRead,
                         ::testing::Values(ReadZoneCase{-120, "Europe/Berlin", true, 120},
                                           ReadZoneCase{-60, "Europe/Berlin", false,
                                                        60},  // disagrees: travelled
                                           ReadZoneCase{-120, std::nullopt, false, 120},
                                           ReadZoneCase{-120, "Not/AZone", false, 120},
                                           ReadZoneCase{std::nullopt, "Europe/Berlin", true, 120},
                                           ReadZoneCase{std::nullopt, std::nullopt, false, 0}));

// Unlike zoneForRead, a valid name wins here even when the offset disagrees: Berlin is never at
// -60, one hour east, in summer, yet a named zone comes back. The offset counts only without a
// usable name, so 300 gives -300 minutes east.
TEST(Zone, ScheduleZoneFallsBackToTheLastOffsetThenUtc) {
  EXPECT_TRUE(zoneForSchedule("Europe/Berlin", -60).isNamed());
  EXPECT_EQ(zoneForSchedule(std::nullopt, 300).minutesEastAt(Instant{}), -300);
  EXPECT_EQ(zoneForSchedule("bogus", std::nullopt).minutesEastAt(Instant{}), 0);
}

}  // namespace
}  // namespace tuvo::domain
