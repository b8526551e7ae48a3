// Reading published iCalendar feeds: recurrence with its exceptions, time zones and all-day
// events, expanded into a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/ical_feed.hpp"

namespace tuvo::calendar {
namespace {

using domain::Instant;
using domain::Zone;

// The text must parse, as the result is dereferenced unchecked. Both forms with and without
// milliseconds are used here.
Instant at(const char* iso) { return *domain::parseInstant(iso); }

// The body has to end in CRLF, since the closing line is appended directly to it.
std::string wrap(const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tuvo tests//EN\r\n" + body +
         "END:VCALENDAR\r\n";
}

// A weekly meeting with one cancelled and one moved occurrence, an all-day event and an event
// in another zone; Europe moves its clocks on 29 March 2026, the United States on 8 March.
const std::string kTeamFeed = wrap(
    "X-WR-CALNAME:Team\r\nX-APPLE-CALENDAR-COLOR:#3366FFFF\r\n"
    "BEGIN:VEVENT\r\nUID:standup\r\nDTSTART;TZID=Europe/Berlin:20260303T100000\r\n"
    "DTEND;TZID=Europe/Berlin:20260303T103000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n"
    "EXDATE;TZID=Europe/Berlin:20260317T100000\r\nSUMMARY:Standup\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:standup\r\nRECURRENCE-ID;TZID=Europe/Berlin:20260324T100000\r\n"
    "DTSTART;TZID=Europe/Berlin:20260325T140000\r\nDTEND;TZID=Europe/Berlin:20260325T143000\r\n"
    "SUMMARY:Standup (moved)\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:offsite\r\nDTSTART;VALUE=DATE:20260305\r\nDTEND;VALUE=DATE:20260307\r\n"
    "SUMMARY:Offsite\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:ny\r\nDTSTART;TZID=America/New_York:20260304T090000\r\n"
    "DTEND;TZID=America/New_York:20260304T100000\r\nSUMMARY:New York call\r\nEND:VEVENT\r\n");

// Start and end are kept as formatted UTC text so that a failed comparison prints readable times.
struct Seen {
  std::string title;
  std::string start;
  std::string end;
  bool all_day;
};

// `zone` is the viewer's zone, which decides all-day and floating times; `from` and `to` are
// instants bounding the window. Occurrences keep the order in which expand returns them.
std::vector<Seen> seen(const IcalFeed& feed, const char* from, const char* to, const Zone& zone) {
  std::vector<Seen> out;
  for (const auto& o : feed.expand(at(from), at(to), zone)) {
    out.push_back(
        {o.title, domain::formatInstant(o.start), domain::formatInstant(o.end), o.all_day});
  }
  return out;
}

void expect_same(const std::vector<Seen>& got, const std::vector<Seen>& want) {
  // A fatal failure returns from this helper, so the loop cannot index past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].title, want[i].title) << i;
    EXPECT_EQ(got[i].start, want[i].start) << got[i].title;
    EXPECT_EQ(got[i].end, want[i].end) << got[i].title;
    EXPECT_EQ(got[i].all_day, want[i].all_day) << got[i].title;
  }
}

// The calendar colour has eight hex digits; the last two are dropped and the rest put in lower
// case, so #3366FFFF reads as #3366ff. A feed without a calendar name falls back to "Calendar
// feed".
TEST(IcalFeed, NameAndColourOfTheCalendar) {
  const auto feed = IcalFeed::parse(kTeamFeed);
  EXPECT_EQ(feed->name(), "Team");
  EXPECT_EQ(feed->color(), "#3366ff");
  EXPECT_EQ(IcalFeed::parse(wrap(""))->name(), "Calendar feed");
}

// Expansion works on wall-clock time in the event's zone. The standup stays at 10:00 in Berlin,
// which is 09:00Z until the change on 29 March and 08:00Z after it. New York is still at UTC-5 on
// 4 March, so 09:00 there is 14:00Z. An all-day DTEND is exclusive: 7 March means the offsite ends
// at Berlin's midnight that begins the 7th, 23:00Z on the 6th.
TEST(IcalFeed, WeeklyMeetingWithCancelledAndMovedOccurrencesAcrossDaylightSaving) {
  const auto feed = IcalFeed::parse(kTeamFeed);
  const auto berlin = *Zone::named("Europe/Berlin");
  expect_same(
      seen(*feed, "2026-03-01T00:00:00Z", "2026-04-08T00:00:00Z", berlin),
      {
          {"Standup", "2026-03-03T09:00:00.000Z", "2026-03-03T09:30:00.000Z", false},
          {"New York call", "2026-03-04T14:00:00.000Z", "2026-03-04T15:00:00.000Z", false},
          {"Offsite", "2026-03-04T23:00:00.000Z", "2026-03-06T23:00:00.000Z", true},
          {"Standup", "2026-03-10T09:00:00.000Z", "2026-03-10T09:30:00.000Z", false},
          // 17 March is cancelled; 24 March moved to Wednesday afternoon.
          {"Standup (moved)", "2026-03-25T13:00:00.000Z", "2026-03-25T13:30:00.000Z", false},
          // Summer time: still 10:00 in Berlin, an hour earlier in UTC.
          {"Standup", "2026-03-31T08:00:00.000Z", "2026-03-31T08:30:00.000Z", false},
          {"Standup", "2026-04-07T08:00:00.000Z", "2026-04-07T08:30:00.000Z", false},
      });
}

// An all-day event has dates but no zone, so it runs between the viewer's own midnights. For 5
// March that is 15:00Z the day before in Tokyo (UTC+9) and 08:00Z the same day in Los Angeles
// (UTC-8).
TEST(IcalFeed, AllDayEventsFollowTheViewersMidnightsEastAndWest) {
  const auto feed = IcalFeed::parse(kTeamFeed);
  struct Case {
    const char* zone;
    const char* start;
    const char* end;
  };
  for (const Case& c :
       {Case{"Asia/Tokyo", "2026-03-04T15:00:00.000Z", "2026-03-06T15:00:00.000Z"},
        Case{"America/Los_Angeles", "2026-03-05T08:00:00.000Z", "2026-03-07T08:00:00.000Z"},
        Case{"UTC", "2026-03-05T00:00:00.000Z", "2026-03-07T00:00:00.000Z"}}) {
    const auto zone = *Zone::named(c.zone);
    const auto all = feed->expand(at("2026-03-01T00:00:00Z"), at("2026-03-10T00:00:00Z"), zone);
    // The offsite is the one all-day event in this feed, so the flag is enough to find it.
    const auto offsite =
        std::find_if(all.begin(), all.end(), [](const FeedOccurrence& o) { return o.all_day; });
    // Must be fatal, because the iterator is dereferenced below.
    ASSERT_NE(offsite, all.end()) << c.zone;
    EXPECT_EQ(domain::formatInstant(offsite->start), c.start) << c.zone;
    EXPECT_EQ(domain::formatInstant(offsite->end), c.end) << c.zone;
  }
}

// Overlap is what counts, not the start: the occurrence keeps its real start of 09:00 and is not
// trimmed to the window.
TEST(IcalFeed, WindowKeepsOccurrencesThatOverlapIt) {
  const auto feed = IcalFeed::parse(kTeamFeed);
  const auto berlin = *Zone::named("Europe/Berlin");
  // A window from 09:15 UTC on 10 March catches the standup that runs until 09:30.
  const auto got = seen(*feed, "2026-03-10T09:15:00Z", "2026-03-10T12:00:00Z", berlin);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].start, "2026-03-10T09:00:00.000Z");
  // This window covers the Tuesday removed by the EXDATE, so the weekly rule must yield nothing
  // for it.
  EXPECT_TRUE(seen(*feed, "2026-03-17T00:00:00Z", "2026-03-18T00:00:00Z", berlin).empty());
}

// Each case supplies just the timing lines of one event, and the same window of May and June 2026
// is expanded for all of them in UTC.
TEST(IcalFeed, RuleEndsAndFormsOfLength) {
  const auto utc = Zone::utc();
  struct Case {
    const char* name;
    std::string event;
    std::vector<std::string> starts;
    // Expected length of every occurrence in the case; zero where the event gives neither DTEND
    // nor DURATION.
    long long minutes;
  };
  // In the RDATE case the rule gives 1 and 8 June, the EXDATE takes away the 8th and the RDATE
  // adds the 3rd. In the case off the rule, 1 June 2026 is a Monday while the rule wants
  // Wednesdays: COUNT=1 is spent on the 3rd and DTSTART comes on top, so two starts are expected.
  const std::vector<Case> cases = {
      {"COUNT counts DTSTART",
       "DTSTART:20260601T080000Z\r\nDTEND:20260601T083000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n",
       {"2026-06-01T08:00:00.000Z", "2026-06-02T08:00:00.000Z", "2026-06-03T08:00:00.000Z"},
       30},
      {"UNTIL in UTC is inclusive",
       "DTSTART:20260601T080000Z\r\nDURATION:PT45M\r\n"
       "RRULE:FREQ=DAILY;UNTIL=20260602T080000Z\r\n",
       {"2026-06-01T08:00:00.000Z", "2026-06-02T08:00:00.000Z"},
       45},
      {"RDATE adds and EXDATE removes",
       "DTSTART:20260601T080000Z\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nRDATE:20260603T120000Z\r\n"
       "EXDATE:20260608T080000Z\r\n",
       {"2026-06-01T08:00:00.000Z", "2026-06-03T12:00:00.000Z"},
       0},
      {"DTSTART off the rule still occurs first",
       "DTSTART:20260601T080000Z\r\nDTEND:20260601T090000Z\r\n"
       "RRULE:FREQ=WEEKLY;BYDAY=WE;COUNT=1\r\n",
       {"2026-06-01T08:00:00.000Z", "2026-06-03T08:00:00.000Z"},
       60},
      {"a cancelled event is not shown", "DTSTART:20260601T080000Z\r\nSTATUS:CANCELLED\r\n", {}, 0},
  };
  for (const auto& c : cases) {
    const auto feed = IcalFeed::parse(
        wrap("BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:X\r\n" + c.event + "END:VEVENT\r\n"));
    const auto all = feed->expand(at("2026-05-01T00:00:00Z"), at("2026-07-01T00:00:00Z"), utc);
    std::vector<std::string> starts;
    for (const auto& o : all) {
      starts.push_back(domain::formatInstant(o.start));
      // Instants count milliseconds, so 30 minutes compare as 30 * 60000 = 1,800,000.
      EXPECT_EQ((o.end - o.start).count(), c.minutes * 60000) << c.name;
    }
    EXPECT_EQ(starts, c.starts) << c.name;
  }
}

// The event is at 10:00 in the zone the feed describes: +0100 in January gives 09:00Z and +0200 in
// July gives 08:00Z. The viewer is placed in Chicago to expose a fallback to the viewer's zone,
// which would turn the January start into 16:00Z.
TEST(IcalFeed, TheFeedsOwnTimeZoneWhenItsNameIsNotAnIanaZone) {
  // Outlook names zones its own way and describes them in a VTIMEZONE.
  const auto feed = IcalFeed::parse(
      wrap("BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
           "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
           "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
           "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
           "BEGIN:VEVENT\r\nUID:w\r\nSUMMARY:Review\r\n"
           "DTSTART;TZID=W. Europe Standard Time:20260115T100000\r\n"
           "DTEND;TZID=W. Europe Standard Time:20260115T110000\r\n"
           "RRULE:FREQ=MONTHLY;INTERVAL=6;COUNT=2\r\nEND:VEVENT\r\n"));
  const auto all = feed->expand(at("2026-01-01T00:00:00Z"), at("2026-12-31T00:00:00Z"),
                                *Zone::named("America/Chicago"));
  // Fatal, since both elements are indexed next.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(domain::formatInstant(all[0].start), "2026-01-15T09:00:00.000Z");
  EXPECT_EQ(domain::formatInstant(all[1].start), "2026-07-15T08:00:00.000Z");
}

// With neither a TZID nor a trailing Z, 09:00 is read in the viewer's zone. Kolkata is at
// UTC+5:30, hence 03:30Z.
TEST(IcalFeed, FloatingTimesAreTheViewersWallClock) {
  const auto feed = IcalFeed::parse(
      wrap("BEGIN:VEVENT\r\nUID:f\r\nDTSTART:20260601T090000\r\nDTEND:20260601T093000\r\n"
           "SUMMARY:Local\r\nEND:VEVENT\r\n"));
  const auto all = feed->expand(at("2026-05-31T00:00:00Z"), at("2026-06-03T00:00:00Z"),
                                *Zone::named("Asia/Kolkata"));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(domain::formatInstant(all[0].start), "2026-06-01T03:30:00.000Z");
}

// Without TRANSP, a timed event counts as busy and an all-day event as free; an explicit value
// overrides either default. The last event has no SUMMARY and shows up under the title "Busy",
// which is a title here and not the flag.
TEST(IcalFeed, BusyFollowsTransparency) {
  const auto feed = IcalFeed::parse(wrap(
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260601T090000Z\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20260601T100000Z\r\nTRANSP:TRANSPARENT\r\n"
      "SUMMARY:Free\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20260601\r\nSUMMARY:Birthday\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20260601\r\nTRANSP:OPAQUE\r\n"
      "SUMMARY:Away\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260601T110000Z\r\nEND:VEVENT\r\n"));
  // Keyed by title, so the events need distinct titles or one would overwrite another. Comparing
  // the whole map also catches a missing event.
  std::map<std::string, bool> busy;
  for (const auto& o :
       feed->expand(at("2026-05-31T00:00:00Z"), at("2026-06-03T00:00:00Z"), Zone::utc())) {
    busy[o.title] = o.busy;
  }
  EXPECT_EQ(busy, (std::map<std::string, bool>{{"Meeting", true},
                                               {"Free", false},
                                               {"Birthday", false},
                                               {"Away", true},
                                               {"Busy", true}}));
}

// A rule that fires each minute from 2020 on would put 364 * 1440 = 524,160 occurrences into this
// window. The check sets an upper bound and does not require that any occurrence is returned,
// since expansion may stop before it reaches 2026.
TEST(IcalFeed, RulesThatWouldRunAwayStopAtTheStepLimit) {
  const auto feed = IcalFeed::parse(
      wrap("BEGIN:VEVENT\r\nUID:m\r\nDTSTART:20200101T000000Z\r\nRRULE:FREQ=MINUTELY\r\n"
           "SUMMARY:Tick\r\nEND:VEVENT\r\n"));
  const auto all =
      feed->expand(at("2026-01-01T00:00:00Z"), at("2026-12-31T00:00:00Z"), Zone::utc());
  EXPECT_LE(all.size(), 20001u);
}

// Text without a calendar, such as a sign-in page or an empty body, throws. Inside a real calendar
// a broken event is dropped alone: x has an unreadable DTSTART, and the one occurrence left is
// that of y.
TEST(IcalFeed, TextThatIsNotACalendarIsRefused) {
  EXPECT_THROW(IcalFeed::parse("<html><body>Sign in</body></html>"), FeedParseError);
  EXPECT_THROW(IcalFeed::parse(""), FeedParseError);
  // Damaged events are skipped, not fatal.
  const auto feed = IcalFeed::parse(
      wrap("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:garbage\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:y\r\nDTSTART:20260601T090000Z\r\nSUMMARY:Fine\r\nEND:VEVENT\r\n"));
  EXPECT_EQ(
      feed->expand(at("2026-06-01T00:00:00Z"), at("2026-06-02T00:00:00Z"), Zone::utc()).size(), 1u);
}

}  // namespace
}  // namespace tuvo::calendar
