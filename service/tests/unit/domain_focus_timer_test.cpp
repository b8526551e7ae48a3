// The focus timer's rules: counting from instants, pauses banking time, the longest session.
#include "domain/focus_timer.hpp"

#include <gtest/gtest.h>

namespace tuvo::domain {
namespace {

using namespace std::chrono;

const Instant t0 = *parseInstant("2024-05-01T09:00:00.000Z");

// trackedAt works from the stored instants and the time it is given, so nothing has to tick while
// a session runs.
TEST(FocusTimer, CountsFromTheStartInstantWhenLookedAt) {
  const auto session = startSession(t0);
  EXPECT_EQ(trackedAt(session, t0 + hours{1} + seconds{5}), hours{1} + seconds{5})
      << "an hour asleep still reads an hour";
  EXPECT_EQ(trackedAt(session, t0 - minutes{3}), milliseconds{0})
      << "a clock behind the start reads no time, never less";
}

TEST(FocusTimer, APauseBanksTimeAndStopsTheCount) {
  auto session = pauseSession(startSession(t0), t0 + seconds{125});
  EXPECT_EQ(session.state, TimerState::Paused);
  EXPECT_EQ(accumulatedSeconds(session), 125);
  EXPECT_EQ(trackedAt(session, t0 + hours{3}), seconds{125}) << "paused time does not count";
  // closed holds the finished spans; a second pause must not add another or stretch the last one.
  EXPECT_EQ(pauseSession(session, t0 + hours{4}).closed, session.closed) << "pausing twice";

  session = resumeSession(session, t0 + seconds{300});
  EXPECT_EQ(session.segmentStart, t0 + seconds{300});
  EXPECT_EQ(resumeSession(session, t0 + seconds{400}).segmentStart, t0 + seconds{300})
      << "resuming a running session changes nothing";
  EXPECT_EQ(trackedAt(session, t0 + seconds{310}), seconds{135}) << "continues from 2:05";

  // Two spans add up: 125 seconds before the pause and 360 - 300 = 60 after it make 185. The
  // distance from startedAt to endedAt is 360, so it cannot stand in for the time worked.
  const auto done = finishSession(session, t0 + seconds{360});
  EXPECT_EQ(done.seconds, 185);
  EXPECT_EQ(done.startedAt, t0);
  EXPECT_EQ(done.endedAt, t0 + seconds{360});
  ASSERT_EQ(done.spans.size(), 2u);
  EXPECT_EQ(done.spans[1], (Span{t0 + seconds{300}, t0 + seconds{360}}));
  EXPECT_FALSE(done.capped);
}

TEST(FocusTimer, StoppingAPausedSessionEndsWhereTheWorkEnded) {
  const auto paused = pauseSession(startSession(t0), t0 + minutes{20});
  // The stop comes 4 hours 40 minutes into the pause, and the end is the close of the last span,
  // not the moment of the call.
  const auto done = finishSession(paused, t0 + hours{5});
  EXPECT_EQ(done.endedAt, t0 + minutes{20});
  EXPECT_EQ(done.seconds, 20 * 60);
}

TEST(FocusTimer, ASessionLeftRunningIsCutAtTheLongestLength) {
  const auto running = startSession(t0);
  // The cap is inclusive: one second short of 12 hours is below it, exactly 12 hours has reached
  // it.
  EXPECT_FALSE(reachedCap(running, t0 + hours{12} - seconds{1}));
  EXPECT_TRUE(reachedCap(running, t0 + hours{12}));
  const auto done = finishSession(running, t0 + hours{30});
  EXPECT_TRUE(done.capped);
  EXPECT_EQ(done.seconds, 12 * 3600);
  EXPECT_EQ(done.endedAt, t0 + hours{12});
}

TEST(FocusTimer, TheLongestLengthCountsOnlyRunningTime) {
  // Five hours, an hour's pause, then running on: the cap comes seven hours after the resume.
  auto session = pauseSession(startSession(t0), t0 + hours{5});
  session = resumeSession(session, t0 + hours{6});
  EXPECT_FALSE(reachedCap(session, t0 + hours{12}));
  // 5 hours are banked, so 7 remain from the resume at hour 6, which puts the end at hour 13. At
  // hour 12 the total was 5 + 6 = 11, still under the cap.
  const auto done = finishSession(session, t0 + hours{20});
  EXPECT_TRUE(done.capped);
  EXPECT_EQ(done.endedAt, t0 + hours{13});
  EXPECT_EQ(done.seconds, 12 * 3600);

  // A pause that comes after the cap banks only up to it.
  const auto late = pauseSession(startSession(t0), t0 + hours{15});
  EXPECT_EQ(accumulatedSeconds(late), 12 * 3600);
  EXPECT_TRUE(reachedCap(late, t0 + hours{15}));
}

TEST(FocusTimer, SpansRoundTripAndOddTextIsRefused) {
  const Spans spans{{t0, t0 + minutes{5}}, {t0 + minutes{9}, t0 + minutes{30}}};
  EXPECT_EQ(spansFromJson(spansToJson(spans)), spans);
  EXPECT_EQ(spansFromJson("[]"), Spans{});
  // Text that is no list of ordered pairs gives nullopt as a whole, even if just the end lies
  // before its start. A caller can so tell damaged text from "[]", a valid list without spans.
  for (const char* bad :
       {"", "{}", "[1]", R"([["2024-05-01T09:00:00.000Z"]])",
        R"([["2024-05-01T10:00:00.000Z","2024-05-01T09:00:00.000Z"]])", R"([["x","y"]])"}) {
    EXPECT_FALSE(spansFromJson(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace tuvo::domain
