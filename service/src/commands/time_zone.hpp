#pragma once
// The user's time zone: a request that names a new IANA zone (the "x-time-zone" header), or a
// day-based read that sends a new `tzOffset`, is remembered for the user's later scheduling.
#include <optional>

#include <soci/soci.h>

#include "commands/actor.hpp"
#include "domain/zone.hpp"

namespace tuvo::commands {

// The zone of a day-based read (domain::zoneForRead). Runs its own transactions; writes only
// when something new is to be remembered.
domain::Zone remember_zone_for_read(const Actor& actor, std::optional<int> tz_offset);

// The zone for scheduling in local time (domain::zoneForSchedule), in its own transaction.
domain::Zone remember_zone_for_schedule(const Actor& actor);
// The same inside the caller's write transaction.
domain::Zone zone_for_schedule(const Actor& actor, soci::session& sql);

}  // namespace tuvo::commands
