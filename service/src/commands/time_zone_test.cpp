// The zone a request names is remembered for scheduling; a read's offset is remembered too.
#include "commands/time_zone.hpp"

#include "store/task_settings.hpp"
#include "support/command_fixture.hpp"

namespace tuvo::commands {
namespace {

using TimeZone = testing::CommandTest;

TEST_F(TimeZone, AZoneNamedOnceIsUsedForSchedulingLater) {
  EXPECT_FALSE(remember_zone_for_schedule(actor).isNamed());
  Actor berlin = actor;
  berlin.time_zone = "Europe/Berlin";
  remember_zone_for_read(berlin, -60);
  EXPECT_EQ(remember_zone_for_schedule(actor).name(), "Europe/Berlin");
  const auto settings =
      db().read([&](soci::session& sql) { return store::task_settings(sql, user.id); });
  EXPECT_EQ(settings.tz_offset, -60);
}

TEST_F(TimeZone, AReadWithOnlyAnOffsetUsesIt) {
  const auto zone = remember_zone_for_read(actor, -120);
  EXPECT_FALSE(zone.isNamed());
  EXPECT_EQ(zone.minutesEastAt(domain::nowInstant()), 120);
}

}  // namespace
}  // namespace tuvo::commands
