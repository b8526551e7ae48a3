// Expanding a published feed: a daily recurring meeting with exceptions (a cancelled day a week
// and a moved occurrence a month) over a whole year, in a zone with daylight saving; and parsing
// the feed text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "calendar/ical_feed.hpp"

namespace {

using tuvo::calendar::IcalFeed;

std::string daily_feed() {
  std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tuvo bench//EN\r\n"
      "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART;TZID=Europe/Berlin:20250106T093000\r\n"
      "DTEND;TZID=Europe/Berlin:20250106T094500\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Stand-up\r\n";
  char line[160];
  // Four days a month cancelled, one a month moved to the afternoon.
  for (int month = 1; month <= 12; ++month) {
    for (int day : {7, 14, 21, 28}) {
      std::snprintf(line, sizeof line, "EXDATE;TZID=Europe/Berlin:2026%02d%02dT093000\r\n", month,
                    day);
      text += line;
    }
  }
  text += "END:VEVENT\r\n";
  for (int month = 1; month <= 12; ++month) {
    std::snprintf(
        line, sizeof line,
        "BEGIN:VEVENT\r\nUID:daily\r\nRECURRENCE-ID;TZID=Europe/Berlin:2026%02d10T093000\r\n",
        month);
    text += line;
    std::snprintf(line, sizeof line,
                  "DTSTART;TZID=Europe/Berlin:2026%02d10T140000\r\nDTEND;TZID=Europe/Berlin:"
                  "2026%02d10T141500\r\n",
                  month, month);
    text += line;
    text += "SUMMARY:Stand-up (moved)\r\nEND:VEVENT\r\n";
  }
  text += "END:VCALENDAR\r\n";
  return text;
}

void BM_ExpandYearOfDailyEventWithExceptions(benchmark::State& state) {
  const auto feed = IcalFeed::parse(daily_feed());
  const auto from = *tuvo::domain::parseInstant("2026-01-01T00:00:00Z");
  const auto to = *tuvo::domain::parseInstant("2027-01-01T00:00:00Z");
  const auto viewer = *tuvo::domain::Zone::named("America/New_York");
  std::size_t count = 0;
  for (auto _ : state) {
    const auto occurrences = feed->expand(from, to, viewer);
    count = occurrences.size();
    benchmark::DoNotOptimize(occurrences.data());
  }
  // 365 days, 48 cancelled: 317 occurrences, 12 of them moved.
  if (count != 317) state.SkipWithError("unexpected number of occurrences");
  state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(BM_ExpandYearOfDailyEventWithExceptions)->Unit(benchmark::kMillisecond);

void BM_ParseFeed(benchmark::State& state) {
  const std::string text = daily_feed();
  for (auto _ : state) benchmark::DoNotOptimize(IcalFeed::parse(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseFeed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
