// The focus timer's rules: one session counts up while running, banks its running segments on
// pause, and becomes one finished span of tracked time when it stops. Time is kept as instants
// (when a segment began), never as ticks, so a session reads right whenever it is looked at.
//
// A session forgotten while running is closed at kMaxSessionLength: its tracked time stops at
// the instant it reached that length, and the entry it becomes is marked as capped.
#pragma once

#include "domain/instant.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuvo::domain {

inline constexpr std::chrono::milliseconds kMaxSessionLength = std::chrono::hours{12};
// A session pauses at most this often (its segments are kept one by one).
inline constexpr std::size_t kMaxSessionSegments = 500;

// A stretch of tracked time, start inclusive, end exclusive.
struct Span {
  Instant start;
  Instant end;
  bool operator==(const Span&) const = default;
};
using Spans = std::vector<Span>;

std::chrono::milliseconds lengthOf(const Spans& spans);

// JSON [["start","end"], ...] in the wire form, as the store keeps them.
std::string spansToJson(const Spans& spans);
// Nothing for anything but such an array with readable instants and no span ending before it
// starts.
std::optional<Spans> spansFromJson(std::string_view json);

enum class TimerState { Running, Paused };

// One focus session as stored.
struct TimerSession {
  TimerState state = TimerState::Running;
  // The running segment's start; while paused, the start of the last one.
  Instant segmentStart;
  // Finished running segments, oldest first.
  Spans closed;
};

TimerSession startSession(Instant now);

// Tracked time at `now`: the finished segments plus, while running, the running one (never
// negative, even when `now` is before the segment's start), at most kMaxSessionLength.
std::chrono::milliseconds trackedAt(const TimerSession& session, Instant now);
// Whole seconds banked by the finished segments.
long long accumulatedSeconds(const TimerSession& session);
// Whether the session had reached kMaxSessionLength by `now`, so it must be closed.
bool reachedCap(const TimerSession& session, Instant now);

// Running → paused at `now` (at the cap instant when that came first); a paused session is
// returned as it is.
TimerSession pauseSession(const TimerSession& session, Instant now);
// Paused → running from `now`; a running session is returned as it is.
TimerSession resumeSession(const TimerSession& session, Instant now);

// A session as one finished span of tracked time.
struct FinishedSession {
  Spans spans;
  Instant startedAt;
  Instant endedAt;
  long long seconds = 0;  // rounded to the nearest second
  bool capped = false;
};
// Ends the session at `now`, or where it reached kMaxSessionLength when that came first.
FinishedSession finishSession(const TimerSession& session, Instant now);

}  // namespace tuvo::domain
