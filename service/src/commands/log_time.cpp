/*
 * Records time entered by hand for a task. The input is checked and the whole row built in memory
 * first; one transaction then confirms the task is the user's, inserts the row and reads it back,
 * and the change is published afterwards.
 */
#include <cmath>

#include "commands/time_tracking.hpp"
#include "domain/focus_timer.hpp"
#include "http/api_error.hpp"
#include "store/tasks.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {

namespace {

[[noreturn]] void invalid(std::string_view field, const std::string& message) {
  throw http::ApiError::bad_request("INVALID_FIELD", message, nlohmann::json{{"field", field}});
}

}  // namespace

store::TimeEntryRow log_time(const Actor& actor, const std::string& task_id, double minutes,
                             const std::optional<std::string>& started_at) {
  // The finite check is needed because NaN compares false with everything and would pass both
  // range tests.
  if (!std::isfinite(minutes) || minutes <= 0 || minutes > kMaxLoggedMinutes) {
    invalid("minutes", "\"minutes\" must be a number above 0 and at most 1440 (a day).");
  }
  const auto now = domain::nowInstant();
  const std::chrono::milliseconds length{std::llround(minutes * 60'000)};
  // Without a given start, the entry ends now.
  domain::Instant start = now - length;
  if (started_at) {
    const auto parsed = domain::parseInstant(*started_at);
    if (!parsed) invalid("startedAt", "\"startedAt\" must be an ISO 8601 date and time.");
    if (*parsed > now) invalid("startedAt", "Time can't be logged in the future.");
    start = *parsed;
  }
  const domain::Spans spans{{start, start + length}};
  store::TimeEntryRow entry;
  entry.id = new_uuid();
  entry.owner_id = actor.user_id;
  entry.task_id = task_id;
  entry.started_at = domain::formatInstant(start);
  entry.ended_at = domain::formatInstant(start + length);
  // Rounds to the nearest second: 510 ms gives 1, while 480 ms gives 0 and is refused below.
  entry.seconds = (length.count() + 500) / 1000;
  entry.source = store::kManualSource;
  entry.spans = domain::spansToJson(spans);
  entry.recorded_at = domain::formatInstant(now);
  if (entry.seconds < 1) invalid("minutes", "\"minutes\" must come to at least a second.");
  auto saved = actor.db.write([&](soci::session& sql) {
    if (!store::find_task(sql, actor.user_id, task_id)) {
      throw http::ApiError::not_found("Task not found.");
    }
    store::insert_time_entry(sql, entry);
    return store::find_time_entry(sql, actor.user_id, entry.id);
  });
  actor.publish(events::scope::time);
  // Falls back to the row built here if the read finds nothing.
  return saved.value_or(entry);
}

}  // namespace tuvo::commands
