import { describe, expect, it } from "vitest";
import { NO_ESTIMATE_TEXT, recapText } from "./recap";
import { estimateProgress, loggableMinutes } from "./taskTimeProgress";

describe("the recap", () => {
  it("puts 45 minutes against a plan of 30: full bar, 150 %, 15m over", () => {
    const text = recapText({ sessionSeconds: 25 * 60, totalSeconds: 45 * 60, estimateMinutes: 30 });
    expect(text.session).toBe("25m this session");
    expect(text.tracked).toBe("45m tracked · planned 30m");
    expect(text.bar).toEqual({ percent: 100, tooltip: "150% of the plan" });
    expect(text.verdict).toBe("15m over plan");
  });

  it.each([
    [45 * 60, 60, "15m under plan", 75],
    [60 * 60, 60, "right on plan", 100],
    [60 * 60 + 20, 60, "right on plan", 100],
  ])("%s s against %s minutes: %s", (total, estimate, verdict, percent) => {
    const text = recapText({ sessionSeconds: 0, totalSeconds: total, estimateMinutes: estimate });
    expect(text.verdict).toBe(verdict);
    expect(Math.round(text.bar?.percent ?? -1)).toBe(percent);
  });

  it("without an estimate, or one of 0, asks for one", () => {
    for (const estimateMinutes of [null, 0]) {
      const text = recapText({ sessionSeconds: 0, totalSeconds: 0, estimateMinutes });
      expect(text.session).toBe("0s this session");
      expect(text.bar).toBeNull();
      expect(text.verdict).toBe(NO_ESTIMATE_TEXT);
    }
    expect(recapText({ sessionSeconds: 5, totalSeconds: 5, estimateMinutes: 0 }).tracked).toBe(
      "5s tracked · planned 0s",
    );
  });
});

describe("a task's estimate progress", () => {
  it.each([
    [75 * 60, 60, "15m over estimate", true, "125% of the estimate"],
    [45 * 60, 60, "15m left of estimate", false, "75% of the estimate"],
    [60 * 60, 60, "on estimate", false, "100% of the estimate"],
  ])("%s s of %s minutes", (total, estimate, note, over, tooltip) => {
    expect(estimateProgress(total, estimate)).toMatchObject({ note, over, tooltip });
  });

  it("shows nothing without a positive estimate", () => {
    expect(estimateProgress(100, null)).toBeNull();
    expect(estimateProgress(100, 0)).toBeNull();
  });

  it.each([
    ["25", 25],
    [" 1.5 ", 1.5],
    ["0", null],
    ["-3", null],
    ["abc", null],
    ["", null],
  ])("logs %j as %s", (text, minutes) => {
    expect(loggableMinutes(text)).toBe(minutes);
  });
});
