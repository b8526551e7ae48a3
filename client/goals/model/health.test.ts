import { describe, expect, it } from "vitest";
import { goalRecord, keyResultRecord } from "../../protocol/testing/goalRecords";
import { elapsedFraction, goalStatus, onTrackCount, statusFor, type GoalStatus } from "./health";

const DAY = 86_400_000;
const START = Date.parse("2026-03-01T00:00:00.000Z");
const iso = (ms: number) => new Date(ms).toISOString();

/** A goal created at START, its target `days` later (null: none). */
const timeline = (days: number | null) => ({
  createdAt: iso(START),
  targetDate: days === null ? null : iso(START + days * DAY),
});

describe("the elapsed share of a goal's timeline", () => {
  it.each([
    ["no target date", timeline(null), START + 5 * DAY, null],
    ["at the start", timeline(10), START, 0],
    ["before the start", timeline(10), START - DAY, 0],
    ["a third of the way", timeline(30), START + 10 * DAY, 1 / 3],
    ["on the target day itself", timeline(10), START + 10 * DAY, 1],
    ["past the target date", timeline(10), START + 40 * DAY, 1],
    ["zero width, before its end", timeline(0), START - 1, 0],
    ["zero width, at its end", timeline(0), START, 1],
    ["a target before creation", timeline(-3), START, 1],
  ])("%s", (_name, goal, now, expected) => {
    const fraction = elapsedFraction(goal, now);
    if (expected === null) expect(fraction).toBeNull();
    else expect(fraction).toBeCloseTo(expected);
  });
});

describe("health at the timeline's edges", () => {
  const cases: [string, number | null, number, number, GoalStatus][] = [
    // name, target in days (null: none), now in days after creation, progress, status
    ["no target date, nothing done", null, 50, 0, "not_started"],
    ["no target date, some progress", null, 50, 40, "on_track"],
    ["no target date, done", null, 50, 100, "completed"],
    ["just created, nothing done", 100, 0, 0, "not_started"],
    ["a twentieth in, nothing done, within the slack", 100, 5, 0, "on_track"],
    ["a fifth in, nothing done", 100, 20, 0, "at_risk"],
    ["at 0.3 with 17", 100, 30, 17, "at_risk"],
    ["at 0.3 with 18", 100, 30, 18, "on_track"],
    ["target date today, behind", 10, 9.5, 80, "at_risk"],
    ["target date today, close", 10, 9.5, 90, "on_track"],
    ["past the target at 99", 10, 12, 99, "at_risk"],
    ["past the target at 100", 10, 12, 100, "completed"],
    ["zero-width timeline, before its end", 0, -0.5, 0, "not_started"],
    ["zero-width timeline, over", 0, 1, 50, "at_risk"],
    ["zero-width timeline, done", 0, 1, 100, "completed"],
    ["progress above 100 %", 10, 12, 140, "completed"],
  ];
  it.each(cases)("%s", (_name, target, nowDays, progress, expected) => {
    const fraction = elapsedFraction(timeline(target), START + nowDays * DAY);
    expect(statusFor(progress, fraction, true)).toBe(expected);
  });

  it("a goal without key results has not started, whatever the clock says", () => {
    expect(statusFor(0, 0.9, false)).toBe("not_started");
    const goal = goalRecord({ id: "g", ...timeline(10) });
    expect(goalStatus(goal, START + 20 * DAY)).toBe("not_started");
  });

  it("counts key results on track unless at risk", () => {
    const goal = goalRecord({
      id: "g",
      ...timeline(10),
      keyResults: [
        keyResultRecord({ id: "a", progress: 100 }),
        keyResultRecord({ id: "b", progress: 10 }),
        keyResultRecord({ id: "c", progress: 60 }),
      ],
    });
    // Half way: 10 is at risk; 100 (completed) and 60 (on track) count.
    expect(onTrackCount(goal, START + 5 * DAY)).toBe(2);
    expect(onTrackCount(goal, START)).toBe(3);
  });
});
