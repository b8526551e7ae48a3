#pragma once
// The calendar's reads: a user's feed events in a window, their calendar settings, and the gap
// plan. Plain functions of the service's dependencies, called by the calendar area's handlers.
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "api_core/deps.hpp"
#include "domain/instant.hpp"
#include "domain/zone.hpp"
#include "store/calendar.hpp"

namespace tuvo::calendar {

// The longest window GET /calendar/events expands.
inline constexpr int kMaxWindowDays = 400;
// How long a read that finds no copy of a new feed waits for the first one.
inline constexpr std::chrono::milliseconds kFirstFeedWait{4000};

// {"events": [CalendarEvent...]} for [from, to), all-day dates in `zone`.
nlohmann::json events_in_window(api::Deps& deps, const std::string& user_id, domain::Instant from,
                                domain::Instant to, const domain::Zone& zone);

// The CalendarPrefs record of a stored row (the feed address opened for its owner).
nlohmann::json prefs_record(api::Deps& deps, const store::CalendarPrefsRow& row);

struct PlanOptions {
  int horizon_days = 7;
  bool include_weekends = false;
  int min_gap_minutes = 15;
  int per_gap = 3;
  std::set<std::string> hidden_workspaces;  // tasks of lists in these are not proposed
};

// The GapPlan record.
nlohmann::json gap_plan(api::Deps& deps, const std::string& user_id, const PlanOptions& options,
                        const domain::Zone& zone, domain::Instant now);

}  // namespace tuvo::calendar
