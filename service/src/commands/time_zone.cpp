/*
 * Picks the time zone for day-based reads and for scheduling, and stores what a request newly
 * tells about it. The zone named by the request wins over the stored one, and the offset goes
 * along to the domain functions, which make the final choice. The read variant compares first and
 * opens a write transaction only for news, while the scheduling variants do everything inside one
 * write transaction.
 */
#include "commands/time_zone.hpp"

#include "store/database.hpp"
#include "store/task_settings.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

domain::Zone remember_zone_for_read(const Actor& actor, std::optional<int> tz_offset) {
  const auto& header = actor.time_zone;
  const auto settings =
      actor.db.read([&](soci::session& sql) { return store::task_settings(sql, actor.user_id); });
  // An absent header or offset never counts as new, so a request that names neither cannot erase
  // what is stored.
  const bool new_zone = header && header != settings.time_zone;
  const bool new_offset = tz_offset && tz_offset != settings.tz_offset;
  if (new_zone || new_offset) {
    actor.db.write([&](soci::session& sql) {
      const std::string now = now_instant();
      if (new_zone) store::remember_time_zone(sql, actor.user_id, *header, now);
      if (new_offset) store::remember_tz_offset(sql, actor.user_id, *tz_offset, now);
    });
  }
  // `settings` was read before the write, so the header has to be preferred here; the stored value
  // may be the old zone.
  return domain::zoneForRead(tz_offset, header ? header : settings.time_zone, domain::nowInstant());
}

domain::Zone remember_zone_for_schedule(const Actor& actor) {
  return actor.db.write([&](soci::session& sql) { return zone_for_schedule(actor, sql); });
}

domain::Zone zone_for_schedule(const Actor& actor, soci::session& sql) {
  const auto& header = actor.time_zone;
  const auto settings = store::task_settings(sql, actor.user_id);
  if (header && header != settings.time_zone) {
    store::remember_time_zone(sql, actor.user_id, *header, now_instant());
  }
  return domain::zoneForSchedule(header ? header : settings.time_zone, settings.tz_offset);
}

}  // namespace tuvo::commands
