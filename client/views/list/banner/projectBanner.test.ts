import { describe, expect, test } from "vitest";
import { progressText, progressWidth, trendHover, trendPill } from "./projectBanner";

describe("trendPill", () => {
  test.each([
    ["accelerating", "Accelerating", "green"],
    ["steady", "Steady", "sky"],
    ["slowing", "Slowing", "amber"],
    ["stalled", "Stalled", "red"],
    ["parked", "Parked", "slate"],
    ["done", "Complete", "sky"],
    ["rocketing", "Steady", "sky"],
    ["toString", "Steady", "sky"],
    [undefined, "Steady", "sky"],
  ])("%s → %s", (trend, label, tone) => {
    expect(trendPill(trend)).toEqual({ label, tone });
  });
});

test("texts", () => {
  const overview = {
    totalTasks: 12,
    completedTasks: 5,
    percentComplete: 42,
    overdueTasks: 1,
    momentum: { trend: "steady", completedLast7: 3, completedPrev7: 1 },
  };
  expect(progressText(overview)).toBe("42% · 5/12 done");
  expect(trendHover(overview.momentum)).toBe("3 completed in the last 7 days (1 the week before)");
});

test.each([
  [42, 42],
  [-5, 0],
  [140, 100],
  [Number.NaN, 0],
])("progressWidth(%d) = %d", (input, expected) => {
  expect(progressWidth(input)).toBe(expected);
});
