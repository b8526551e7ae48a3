import { describe, expect, it } from "vitest";
import { elapsedSeconds, msToNextSecond, type TimerClockFacts } from "./timerClock";

const START = Date.parse("2026-05-01T09:00:00.000Z");
const timer = (state: "running" | "paused", accumulatedSeconds = 0): TimerClockFacts => ({
  state,
  startedAt: new Date(START).toISOString(),
  accumulatedSeconds,
});

describe("the timer's clock", () => {
  it.each([
    ["paused: the banked seconds, however late", timer("paused", 125), START + 3_600_000, 125],
    [
      "running: banked plus the whole seconds since the start",
      timer("running", 125),
      START + 1999,
      126,
    ],
    ["an hour asleep reads the hour", timer("running"), START + 3_600_000, 3600],
    ["a device clock behind the start never reads less", timer("running", 10), START - 5000, 10],
    [
      "an unreadable start reads the banked seconds",
      { ...timer("running", 7), startedAt: "?" },
      START,
      7,
    ],
  ])("%s", (_why, facts, now, seconds) => {
    expect(elapsedSeconds(facts, now)).toBe(seconds);
  });

  it("waits for the next whole second of the segment", () => {
    expect(msToNextSecond(timer("running"), START + 2300)).toBe(700);
    expect(msToNextSecond(timer("running"), START + 3000)).toBe(1000);
  });
});
