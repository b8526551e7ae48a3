// Time analytics: tracked time per local day across midnights and daylight-saving changes, the
// estimate bias and the comparisons.
#include "domain/time_stats.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using namespace std::chrono;

// Dereferences the parse result unchecked, so the literals passed in must be valid instants.
Instant at(const char* text) { return *parseInstant(text); }
LocalDays day(int y, unsigned m, unsigned d) { return LocalDays{local_days{year{y} / m / d}}; }

struct DailyCase {
  const char* why;
  const char* zone;
  LocalDays first;
  LocalDays last;
  // One Spans value per time entry; an entry with a pause holds several start and end pairs.
  std::vector<Spans> entries;
  std::vector<long long> seconds;  // per day, first to last
};

class DailyTotals : public ::testing::TestWithParam<DailyCase> {};

// The comparison covers the whole vector, so days without tracked time must be present as zeros
// and not be skipped.
TEST_P(DailyTotals, SplitsAtLocalMidnights) {
  const auto& c = GetParam();
  const auto zone = Zone::named(c.zone);
  // Stops the test here, because the zone is dereferenced on the next line.
  ASSERT_TRUE(zone) << c.zone;
  const auto totals = dailyTotals(*zone, c.first, c.last, c.entries);
  std::vector<long long> seconds;
  for (const auto& t : totals) seconds.push_back(t.seconds);
  EXPECT_EQ(seconds, c.seconds) << c.why;
  // The reversed range yields no totals, and front() on an empty vector would be undefined.
  if (!totals.empty()) {
    EXPECT_EQ(totals.front().day, c.first);
  }
}

// Spans are cut at local midnights expressed in UTC. In the spring case Berlin's midnight is
// 23:00Z, so 22:30 to 00:30 splits into 30 minutes (1800) and 90 minutes (5400). In the autumn
// case the local day runs from 22:00Z on the 26th to 23:00Z on the 27th, and a longer span is
// clipped at both ends to 25 hours. In New York the two spans of 20 and 10 minutes add up to 1800,
// leaving out the pause between them.
INSTANTIATE_TEST_SUITE_P(
    Table, DailyTotals,
    ::testing::Values(
        DailyCase{"23:30 to 00:30 Berlin summer time counts half an hour on each day",
                  "Europe/Berlin",
                  day(2024, 6, 1),
                  day(2024, 6, 2),
                  {{{at("2024-06-01T21:30:00.000Z"), at("2024-06-01T22:30:00.000Z")}}},
                  {1800, 1800}},
        DailyCase{"spring forward: local midnight is 23:00 UTC the evening before",
                  "Europe/Berlin",
                  day(2024, 3, 30),
                  day(2024, 3, 31),
                  {{{at("2024-03-30T22:30:00.000Z"), at("2024-03-31T00:30:00.000Z")}}},
                  {1800, 5400}},
        DailyCase{"the 23-hour day takes a whole-day span of 23 hours, the next starts at 22:00Z",
                  "Europe/Berlin",
                  day(2024, 3, 31),
                  day(2024, 4, 1),
                  {{{at("2024-03-30T23:00:00.000Z"), at("2024-04-01T22:00:00.000Z")}}},
                  {23 * 3600, 24 * 3600}},
        DailyCase{"fall back: the 25-hour day",
                  "Europe/Berlin",
                  day(2024, 10, 27),
                  day(2024, 10, 27),
                  {{{at("2024-10-26T20:00:00.000Z"), at("2024-10-28T02:00:00.000Z")}}},
                  {25 * 3600}},
        DailyCase{"pauses are not counted; a day without time is zero; after the change midnight "
                  "is 04:00Z",
                  "America/New_York",
                  day(2024, 3, 9),
                  day(2024, 3, 11),
                  {{{at("2024-03-09T14:00:00.000Z"), at("2024-03-09T14:20:00.000Z")},
                    {at("2024-03-09T15:00:00.000Z"), at("2024-03-09T15:10:00.000Z")}},
                   {{at("2024-03-11T03:50:00.000Z"), at("2024-03-11T04:10:00.000Z")}}},
                  {1800, 600, 600}},
        DailyCase{"time outside the range is left out",
                  "UTC",
                  day(2024, 1, 2),
                  day(2024, 1, 2),
                  {{{at("2024-01-01T23:00:00.000Z"), at("2024-01-02T01:00:00.000Z")},
                    {at("2024-01-03T00:00:00.000Z"), at("2024-01-03T05:00:00.000Z")}}},
                  {3600}},
        DailyCase{"a range that ends before it starts has no days",
                  "UTC",
                  day(2024, 1, 2),
                  day(2024, 1, 1),
                  {},
                  {}}));

// Parsing is strict about form as well as the calendar: a missing leading zero, missing dashes and
// trailing characters are refused just like 29 February in a common year.
TEST(LocalDay, ReadsOnlyRealCalendarDays) {
  EXPECT_EQ(parseLocalDay("2024-02-29"), day(2024, 2, 29));
  EXPECT_EQ(formatLocalDay(day(2024, 3, 9)), "2024-03-09");
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "20240101", "", "2024-01-01x"}) {
    EXPECT_FALSE(parseLocalDay(bad).has_value()) << bad;
  }
}

// The id doubles as the title, which lets the tie-break by title be read off the ids. The estimate
// is in minutes but the actual time is in seconds.
TaskEffort effort(const char* id, std::optional<long long> estimate, long long actual) {
  return TaskEffort{id, id, estimate, false, actual};
}

// Only a and b count, since c has no estimate and d has an estimate of zero. Their totals are 30 +
// 60 estimated and 45 + 45 actual minutes, so the ratio is 90 / 90 = 1.0. Averaging the per-task
// ratios 1.5 and 0.75 would give 1.125 instead.
TEST(EstimateBias, ComesFromTasksWithBothAnEstimateAndTrackedTime) {
  EXPECT_FALSE(estimateBias({effort("a", std::nullopt, 600), effort("b", 30, 0)}).has_value());
  const auto bias = estimateBias({effort("a", 30, 45 * 60), effort("b", 60, 45 * 60),
                                  effort("c", std::nullopt, 999), effort("d", 0, 500)});
  ASSERT_TRUE(bias);
  EXPECT_EQ(bias->taskCount, 2);
  EXPECT_EQ(bias->totalEstimateMinutes, 90);
  EXPECT_EQ(bias->totalActualMinutes, 90);
  EXPECT_DOUBLE_EQ(bias->ratio, 1.0);
}

// Skew is the absolute difference in minutes: under is |20 - 120| = 100, big is 60, and the other
// three are 5 each, so their titles decide. The task without an estimate has nothing to compare
// and drops out.
TEST(Comparisons, LargestSkewFirstThenTitle) {
  const auto out = comparisons(
      {effort("small", 30, 35 * 60), effort("big", 10, 70 * 60), effort("under", 120, 20 * 60),
       effort("b-tie", 10, 15 * 60), effort("a-tie", 10, 5 * 60), effort("none", std::nullopt, 60)},
      10);
  std::vector<std::string> ids;
  for (const auto& c : out) ids.push_back(c.taskId);
  EXPECT_EQ(ids, (std::vector<std::string>{"under", "big", "a-tie", "b-tie", "small"}));
  // The second argument caps the number of rows returned.
  EXPECT_EQ(comparisons({effort("a", 1, 60), effort("b", 1, 600)}, 1).size(), 1u);
}

}  // namespace
}  // namespace tuvo::domain
