/*
 * Checks when a repeating task comes round next. Each table row gives a rule, an anchor and a
 * completion time in UTC, and nextOccurrenceAt does the stepping in the row's zone, so the
 * expected UTC hour moves when daylight saving changes. The row's result is formatted and compared
 * as wire text, or must be empty where the series ends. The remaining tests cover moving a second
 * time along with the anchor, tidying a rule's weekdays, and turning mode and frequency names into
 * values.
 */
#include "domain/recurrence.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

// The text has to be a valid instant, because the optional is dereferenced without a check.
Instant at(const char* text) { return *parseInstant(text); }

// Weekdays default to none, which leaves a weekly rule stepping whole weeks from its anchor:
// Monday 25 March to Monday 1 April in the Berlin row.
RecurrenceRule rule(RecurrenceMode mode, RecurrenceFreq freq, int interval,
                    std::vector<int> weekdays = {}) {
  return RecurrenceRule{mode, freq, interval, std::move(weekdays)};
}

// Keeps to the anchor's schedule and gives the first slot later than both the anchor and the
// completion. Daily at 09:00 from 1 May and done at noon on 4 May, it passes over the 2nd, 3rd and
// 4th and gives 5 May. Every second day from 10 May but done early on the 8th, it gives 12 May,
// not the 10th again.
constexpr auto Fixed = RecurrenceMode::Fixed;
// Counts from the day of completion but takes the time of day from the anchor. With an anchor of 1
// May 09:00 in New York, completion on 10 May at 16:00 and three days between, the next is 13 May
// 09:00, or 13:00Z.
constexpr auto After = RecurrenceMode::AfterCompletion;
constexpr auto Day = RecurrenceFreq::Day;
// Weekday numbers start at Monday as 1, so {5, 1, 3} means Monday, Wednesday and Friday whatever
// the order. With an interval of 2 and {1}, Monday 6 May leads to Monday 20 May, and the 13th is
// passed over.
constexpr auto Week = RecurrenceFreq::Week;
// When the target month is too short, the day clamps to its last one: 31 January 2024 gives 29
// February. After-completion rules clamp too, there from the day of completion.
constexpr auto Month = RecurrenceFreq::Month;
// Clamps as months do, so 29 February 2024 is followed by 28 February 2025.
constexpr auto Year = RecurrenceFreq::Year;

struct NextCase {
  const char* why;
  const char* zone;  // IANA name, or "" for the fixed offset below
  // Used only when zone is empty; rows with a named zone leave it at 0.
  int tzOffset;
  RecurrenceRule rule;
  // Supplies the local time of day for the result. Without it the result is date-only, meaning
  // 23:59 local: done on 10 May in New York, a daily rule gives 11 May 23:59, which is written
  // 2024-05-12T03:59Z.
  const char* anchor;  // nullptr: no due or start time
  // The day the series began, which keeps one clamped month from shortening the later ones. An
  // anchor of 29 February no longer shows that the series belongs to the 31st; with an origin of
  // 31 January the next one is 31 March.
  std::optional<std::chrono::year_month_day> origin;
  // Turned into local time before its day is taken. 20:00Z on 10 May is already 01:30 on the 11th
  // in Kolkata, so one day after completion is the 12th.
  const char* completed;
  // nullptr means the series ends, because the next time would fall outside the years the wire
  // form can hold. The limit is on the UTC value: 22:00 in New York on 31 December 9999 is 03:00Z
  // in year 10000, so that row ends although its local day is still in range.
  const char* expected;
};

class NextOccurrence : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextOccurrence, FollowsTheRuleInLocalTime) {
  const auto& c = GetParam();
  // A zone name has to exist in the time zone data, since the lookup's result is dereferenced
  // unchecked.
  const Zone zone = *c.zone ? *Zone::named(c.zone) : Zone::fromTzOffset(c.tzOffset);
  std::optional<Instant> anchor;
  // A row without an anchor passes an empty optional on, so the date-only path is reached through
  // the same call as the others.
  if (c.anchor) anchor = at(c.anchor);
  // The wall-clock time is what stays fixed. 14:00Z on 9 March is 09:00 in New York; the next
  // day's 09:00 falls after the clocks went forward and is 13:00Z. In November the step goes the
  // other way, from 13:00Z to 14:00Z.
  const auto next = nextOccurrenceAt(zone, c.rule, anchor, c.origin, at(c.completed));
  if (c.expected == nullptr) {
    EXPECT_FALSE(next.has_value()) << c.why << ": " << formatInstant(next.value_or(Instant{}));
  } else {
    // Ends the row before the dereference below can touch an empty optional.
    ASSERT_TRUE(next.has_value()) << c.why;
    EXPECT_EQ(formatInstant(*next), c.expected) << c.why;
  }
}

using std::chrono::year;
// Origin for the row whose anchor was already clamped to 29 February.
const auto jan31 =
    std::chrono::year_month_day{year{2024}, std::chrono::January, std::chrono::day{31}};

// Two rows hinge on the clock change itself. A daily 02:30 in New York has no 02:30 on 10 March,
// so it moves past the gap to 03:30, which is 07:30Z. A date-only 23:59 has to stay 23:59 on the
// following day, so 04:59Z becomes 03:59Z; adding 24 hours would give 00:59 a day later and make
// it look like a timed task.
INSTANTIATE_TEST_SUITE_P(
    Table, NextOccurrence,
    ::testing::Values(NextCase{"daily 09:00 across spring-forward stays 09:00 local",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 1),
                               "2024-03-09T14:00:00.000Z",
                               {},
                               "2024-03-09T15:00:00.000Z",
                               "2024-03-10T13:00:00.000Z"},
                      NextCase{"daily 09:00 across fall-back stays 09:00 local",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 1),
                               "2024-11-02T13:00:00.000Z",
                               {},
                               "2024-11-02T14:00:00.000Z",
                               "2024-11-03T14:00:00.000Z"},
                      NextCase{"date-only 23:59 stays date-only across the change",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 1),
                               "2024-03-10T04:59:00.000Z",
                               {},
                               "2024-03-09T20:00:00.000Z",
                               "2024-03-11T03:59:00.000Z"},
                      NextCase{"a daily time inside the skipped hour moves past the gap",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 1),
                               "2024-03-09T07:30:00.000Z",
                               {},
                               "2024-03-09T08:00:00.000Z",
                               "2024-03-10T07:30:00.000Z"},
                      NextCase{"overdue fixed daily skips the missed days",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 1),
                               "2024-05-01T13:00:00.000Z",
                               {},
                               "2024-05-04T16:00:00.000Z",
                               "2024-05-05T13:00:00.000Z"},
                      NextCase{"completed early: the next one after the anchor",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 2),
                               "2024-05-10T13:00:00.000Z",
                               {},
                               "2024-05-08T13:00:00.000Z",
                               "2024-05-12T13:00:00.000Z"},
                      NextCase{"Mon/Wed/Fri from a Monday gives Wednesday",
                               "America/New_York",
                               0,
                               rule(Fixed, Week, 1, {5, 1, 3}),
                               "2024-05-06T13:00:00.000Z",
                               {},
                               "2024-05-06T14:00:00.000Z",
                               "2024-05-08T13:00:00.000Z"},
                      NextCase{"Mondays every other week",
                               "America/New_York",
                               0,
                               rule(Fixed, Week, 2, {1}),
                               "2024-05-06T13:00:00.000Z",
                               {},
                               "2024-05-06T14:00:00.000Z",
                               "2024-05-20T13:00:00.000Z"},
                      NextCase{"Fridays, completed before the due Friday",
                               "America/New_York",
                               0,
                               rule(Fixed, Week, 1, {5}),
                               "2024-05-10T13:00:00.000Z",
                               {},
                               "2024-05-08T13:00:00.000Z",
                               "2024-05-17T13:00:00.000Z"},
                      NextCase{"weekly without weekdays: seven days on",
                               "Europe/Berlin",
                               0,
                               rule(Fixed, Week, 1),
                               "2024-03-25T08:00:00.000Z",
                               {},
                               "2024-03-25T09:00:00.000Z",
                               "2024-04-01T07:00:00.000Z"},
                      NextCase{"the 31st clamps to the end of February",
                               "UTC",
                               0,
                               rule(Fixed, Month, 1),
                               "2024-01-31T10:00:00.000Z",
                               {},
                               "2024-01-31T11:00:00.000Z",
                               "2024-02-29T10:00:00.000Z"},
                      NextCase{"and returns to the 31st from the series origin", "UTC", 0,
                               rule(Fixed, Month, 1), "2024-02-29T10:00:00.000Z", jan31,
                               "2024-02-29T11:00:00.000Z", "2024-03-31T10:00:00.000Z"},
                      NextCase{"29 February yearly falls on 28 February",
                               "UTC",
                               0,
                               rule(Fixed, Year, 1),
                               "2024-02-29T10:00:00.000Z",
                               {},
                               "2024-02-29T11:00:00.000Z",
                               "2025-02-28T10:00:00.000Z"},
                      NextCase{"after completion: three days from the day it was done",
                               "America/New_York",
                               0,
                               rule(After, Day, 3),
                               "2024-05-01T13:00:00.000Z",
                               {},
                               "2024-05-10T20:00:00.000Z",
                               "2024-05-13T13:00:00.000Z"},
                      NextCase{"after completion weekly across spring-forward",
                               "America/New_York",
                               0,
                               rule(After, Week, 1),
                               "2024-03-01T14:00:00.000Z",
                               {},
                               "2024-03-08T15:00:00.000Z",
                               "2024-03-15T13:00:00.000Z"},
                      NextCase{"after completion monthly from the 31st",
                               "UTC",
                               0,
                               rule(After, Month, 1),
                               "2024-01-20T10:00:00.000Z",
                               {},
                               "2024-01-31T12:00:00.000Z",
                               "2024-02-29T10:00:00.000Z"},
                      NextCase{"after completion ignores weekdays",
                               "UTC",
                               0,
                               rule(After, Week, 1, {1}),
                               "2024-05-01T10:00:00.000Z",
                               {},
                               "2024-05-02T12:00:00.000Z",
                               "2024-05-09T10:00:00.000Z"},
                      NextCase{"the local day of completion, not the UTC day",
                               "Asia/Kolkata",
                               0,
                               rule(After, Day, 1),
                               "2024-05-01T03:30:00.000Z",
                               {},
                               "2024-05-10T20:00:00.000Z",
                               "2024-05-12T03:30:00.000Z"},
                      NextCase{"no due date: date-only, from the day of completion",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 1),
                               nullptr,
                               {},
                               "2024-05-10T20:00:00.000Z",
                               "2024-05-12T03:59:00.000Z"},
                      NextCase{"a fixed offset knows no daylight saving",
                               "",
                               300,
                               rule(Fixed, Day, 1),
                               "2024-03-09T14:00:00.000Z",
                               {},
                               "2024-03-09T15:00:00.000Z",
                               "2024-03-10T14:00:00.000Z"},
                      NextCase{"a yearly series reaches the last day the wire form carries",
                               "",
                               0,
                               rule(Fixed, Year, 1),
                               "9998-12-31T12:00:00.000Z",
                               {},
                               "9998-12-31T13:00:00.000Z",
                               "9999-12-31T12:00:00.000Z"},
                      NextCase{"a yearly series ends rather than reach year 10000",
                               "",
                               0,
                               rule(Fixed, Year, 1),
                               "9999-12-31T12:00:00.000Z",
                               {},
                               "9999-12-31T13:00:00.000Z",
                               nullptr},
                      NextCase{"a local day inside 9999 can already be year 10000 in UTC",
                               "America/New_York",
                               0,
                               rule(Fixed, Day, 1),
                               "9999-12-31T03:00:00.000Z",
                               {},
                               "9999-12-31T03:30:00.000Z",
                               nullptr},
                      NextCase{"afterCompletion ends the same way",
                               "",
                               0,
                               rule(After, Year, 1),
                               "9999-06-01T12:00:00.000Z",
                               {},
                               "9999-06-01T13:00:00.000Z",
                               nullptr}));

// A task's other time has to move with its anchor. Here the anchor moves only 23 hours in UTC,
// from 14:00Z to 13:00Z the next day, and the start moves with it from 13:00Z to 12:00Z.
TEST(Recurrence, ShiftKeepsLocalDistanceAcrossTheChange) {
  const Zone zone = *Zone::named("America/New_York");
  // Starts at 08:00 EST, due 09:00 EST; the next one is due 09:00 EDT, so it starts 08:00 EDT.
  const Instant shifted =
      shiftLikeAnchor(zone, at("2024-03-09T13:00:00.000Z"), at("2024-03-09T14:00:00.000Z"),
                      at("2024-03-10T13:00:00.000Z"));
  EXPECT_EQ(formatInstant(shifted), "2024-03-10T12:00:00.000Z");
}

TEST(Recurrence, NormaliseKeepsWeekdaysOnlyOnFixedWeeklyRules) {
  // Weekdays come back sorted and without duplicates, so rules that mean the same compare equal.
  EXPECT_EQ(normaliseRule(rule(Fixed, Week, 1, {5, 1, 5})).weekdays, (std::vector<int>{1, 5}));
  EXPECT_TRUE(normaliseRule(rule(Fixed, Day, 1, {1})).weekdays.empty());
  // Matches the table row where an after-completion weekly rule ignores its weekday and lands
  // seven days on.
  EXPECT_TRUE(normaliseRule(rule(After, Week, 1, {1})).weekdays.empty());
}

TEST(Recurrence, NamesRoundTrip) {
  // Covers the four frequencies used here, so a name that is written but not read back fails.
  for (const auto freq : {Day, Week, Month, Year}) {
    EXPECT_EQ(parseRecurrenceFreq(recurrenceFreqName(freq)), freq);
  }
  EXPECT_EQ(parseRecurrenceMode("afterCompletion"), After);
  // Near misses are refused rather than guessed at: neither a shortened mode nor a plural
  // frequency is accepted.
  EXPECT_FALSE(parseRecurrenceMode("after").has_value());
  EXPECT_FALSE(parseRecurrenceFreq("days").has_value());
}

}  // namespace
}  // namespace tuvo::domain
