#pragma once
// A published iCalendar feed (RFC 5545), read with libical and expanded into the occurrences that
// overlap a window: recurring events (RRULE, RDATE) with their exceptions (EXDATE, and moved or
// cancelled occurrences given as separate events with a RECURRENCE-ID), times in the feed's time
// zones (TZID: the system's zone rules for IANA names, else the feed's own VTIMEZONE), all-day
// events and floating times in the viewer's zone.
//
// A parsed feed is immutable and may be expanded from several threads at once.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "domain/instant.hpp"
#include "domain/zone.hpp"

namespace tuvo::calendar {

struct FeedOccurrence {
  std::string key;    // the event's UID and the occurrence's original start: stable per occurrence
  std::string title;  // SUMMARY, or "Busy" when the feed gives none
  domain::Instant start;
  domain::Instant end;  // for an all-day event, the viewer's midnight after its last day
  bool all_day = false;
  bool busy = true;  // timed events unless TRANSP:TRANSPARENT; all-day ones only when OPAQUE
};

class FeedParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IcalFeed {
 public:
  // Throws FeedParseError when the text is not an iCalendar document.
  static std::shared_ptr<const IcalFeed> parse(std::string_view text);
  ~IcalFeed();
  IcalFeed(const IcalFeed&) = delete;
  IcalFeed& operator=(const IcalFeed&) = delete;

  // X-WR-CALNAME, else "Calendar feed".
  const std::string& name() const;
  // X-APPLE-CALENDAR-COLOR as "#rrggbb", when the feed gives one.
  const std::optional<std::string>& color() const;
  std::size_t event_count() const;

  // The occurrences overlapping the half-open window [from, to), by start then title. Expansion
  // stops after a fixed number of steps per event, so no rule can make it unbounded.
  std::vector<FeedOccurrence> expand(domain::Instant from, domain::Instant to,
                                     const domain::Zone& viewer) const;

  struct Impl;

 private:
  explicit IcalFeed(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tuvo::calendar
