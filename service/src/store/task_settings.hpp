#pragma once
// The `task_settings` table: a user's time zone for task scheduling and one-time set-up flags.
#include <optional>
#include <string>

#include <soci/soci.h>

namespace tuvo::store {

struct TaskSettings {
  std::optional<std::string> time_zone;  // IANA name
  std::optional<int> tz_offset;          // the last `tzOffset` (UTC minus local, minutes)
  bool statuses_seeded = false;
};

TaskSettings task_settings(soci::session& sql, const std::string& user_id);
void remember_time_zone(soci::session& sql, const std::string& user_id,
                        const std::string& time_zone, const std::string& now);
void remember_tz_offset(soci::session& sql, const std::string& user_id, int tz_offset,
                        const std::string& now);
void mark_statuses_seeded(soci::session& sql, const std::string& user_id, const std::string& now);

}  // namespace tuvo::store
