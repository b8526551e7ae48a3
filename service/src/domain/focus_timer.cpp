/*
 * Turns a focus session's start, pause, resume and finish into new TimerSession values, leaving
 * the one passed in untouched. runningSegment is where the length cap is applied to running time;
 * trackedAt and pauseSession both go through it, and finishSession builds on pauseSession, so they
 * agree on where a session ends. The JSON functions convert the finished spans to text and back.
 */
#include "domain/focus_timer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tuvo::domain {

namespace {

using std::chrono::milliseconds;

// The running segment from its start to `now`, cut where the session reaches the cap.
Span runningSegment(const TimerSession& session, Instant now) {
  const milliseconds banked = lengthOf(session.closed);
  // What is left under the cap: with 11 hours banked and a segment begun at 10:00, a now of 12:30
  // gives an end of 11:00. The floor of zero keeps the upper bound of the clamp from falling below
  // the lower one, which std::clamp does not allow.
  const milliseconds room = std::max(milliseconds{0}, kMaxSessionLength - banked);
  const Instant end = std::clamp(now, session.segmentStart, session.segmentStart + room);
  return Span{session.segmentStart, end};
}

// Rounds half up for lengths that are not negative: 1499 ms is 1 second, 1500 ms is 2.
long long roundedSeconds(milliseconds length) { return (length.count() + 500) / 1000; }

}  // namespace

milliseconds lengthOf(const Spans& spans) {
  milliseconds total{0};
  for (const auto& span : spans) total += span.end - span.start;
  return total;
}

std::string spansToJson(const Spans& spans) {
  // Starting from an explicit array makes an empty list dump as "[]"; a default json value would
  // dump as "null", which spansFromJson rejects.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& span : spans) {
    out.push_back({formatInstant(span.start), formatInstant(span.end)});
  }
  return out.dump();
}

std::optional<Spans> spansFromJson(std::string_view json) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an array and
  // so fails the next check.
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_array()) return std::nullopt;
  Spans out;
  out.reserve(parsed.size());
  for (const auto& item : parsed) {
    if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) {
      return std::nullopt;
    }
    const auto start = parseInstant(item[0].get<std::string>());
    const auto end = parseInstant(item[1].get<std::string>());
    // One bad span rejects the whole text rather than being skipped. A span of zero length is
    // accepted.
    if (!start || !end || *end < *start) return std::nullopt;
    out.push_back({*start, *end});
  }
  return out;
}

TimerSession startSession(Instant now) { return TimerSession{TimerState::Running, now, {}}; }

milliseconds trackedAt(const TimerSession& session, Instant now) {
  milliseconds total = lengthOf(session.closed);
  if (session.state == TimerState::Running) {
    const Span running = runningSegment(session, now);
    total += running.end - running.start;
  }
  // Also limits banked time that already exceeds the cap, which runningSegment cannot shorten.
  return std::min(total, kMaxSessionLength);
}

long long accumulatedSeconds(const TimerSession& session) {
  // Cuts off the fraction, unlike finishSession: 1999 ms is 1 second here and 2 there.
  return lengthOf(session.closed).count() / 1000;
}

bool reachedCap(const TimerSession& session, Instant now) {
  return trackedAt(session, now) >= kMaxSessionLength;
}

TimerSession pauseSession(const TimerSession& session, Instant now) {
  if (session.state == TimerState::Paused) return session;
  TimerSession out = session;
  out.state = TimerState::Paused;
  const Span running = runningSegment(session, now);
  // An empty segment, from pausing at the very start or with now before it, is not banked.
  if (running.end > running.start) out.closed.push_back(running);
  return out;
}

TimerSession resumeSession(const TimerSession& session, Instant now) {
  if (session.state == TimerState::Running) return session;
  TimerSession out = session;
  out.state = TimerState::Running;
  out.segmentStart = now;
  return out;
}

FinishedSession finishSession(const TimerSession& session, Instant now) {
  // Pausing first banks the running segment, so running and paused sessions are finished the same
  // way.
  const TimerSession paused = pauseSession(session, now);
  FinishedSession out;
  out.spans = paused.closed;
  // With nothing tracked, start and end are both the segment's start. Otherwise they enclose the
  // pauses too: spans 9:00–9:25 and 9:35–10:00 give 9:00 to 10:00 but only 3000 seconds.
  out.startedAt = out.spans.empty() ? session.segmentStart : out.spans.front().start;
  out.endedAt = out.spans.empty() ? out.startedAt : out.spans.back().end;
  const milliseconds length = lengthOf(out.spans);
  out.seconds = roundedSeconds(length);
  out.capped = length >= kMaxSessionLength;
  return out;
}

}  // namespace tuvo::domain
