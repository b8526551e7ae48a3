#pragma once
// PUT /calendar/prefs: the feed address and the working day.
//
// A new feed address is checked and read before it is stored: only http(s) (webcal:// is read as
// https://), never an address in a private or local network, and it must answer with an
// iCalendar feed. Such faults answer 400 and store nothing. When the address merely cannot be
// reached right now, it is stored all the same and read again in the background. The address is
// stored sealed (util/secret_box.hpp); a blank one removes the feed.
#include <optional>
#include <string>

#include "api_core/context.hpp"
#include "store/calendar.hpp"

namespace tuvo::api {

struct CalendarPrefsChange {
  std::optional<std::optional<std::string>> feed_url;  // present: set; inner nothing: remove
  std::optional<int> workday_start_min;
  std::optional<int> workday_end_min;
  std::optional<int> tz_offset_minutes;
};

// Reads the body's fields, with 400s for mistyped or out-of-range values.
CalendarPrefsChange read_calendar_prefs_change(const nlohmann::json& body);

// Validates, reads a new feed address, stores, and publishes "calendar". Answers the stored row.
store::CalendarPrefsRow save_calendar_prefs(Context& ctx, const CalendarPrefsChange& change);

}  // namespace tuvo::api
