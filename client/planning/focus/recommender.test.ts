import { describe, expect, it } from "vitest";
import type { Recommendation } from "../../protocol";
import { contextsOf, isActive, nothingFitsText, setAsideText, taskCountText } from "./recommender";

const rec = (excludedByTime: number, excludedByContext: number): Recommendation => ({
  tasks: [],
  excludedByTime,
  excludedByContext,
});

describe("recommender", () => {
  it.each([
    ["@home, @work", ["@home", "@work"]],
    ["  @home  ", ["@home"]],
    [",,, ,", []],
    ["", []],
    ["home,,work ,", ["home", "work"]],
  ])("splits %j into its contexts", (text, parts) => {
    expect(contextsOf(text)).toEqual(parts);
  });

  it("asks only once a time or a context is given", () => {
    expect(isActive(null, [])).toBe(false);
    expect(isActive(null, contextsOf(",, ,"))).toBe(false);
    expect(isActive(30, [])).toBe(true);
    expect(isActive(null, ["@home"])).toBe(true);
  });

  it.each([
    [rec(0, 0), "Nothing fits that right now."],
    [rec(1, 0), "Nothing fits that right now — 1 task was too big or in another context."],
    [rec(2, 3), "Nothing fits that right now — 5 tasks were too big or in another context."],
  ])("says why nothing fits", (r, text) => {
    expect(nothingFitsText(r)).toBe(text);
  });

  it.each([
    [rec(0, 0), null],
    [rec(2, 0), "Set aside: 2 too long."],
    [rec(0, 1), "Set aside: 1 in another context."],
    [rec(3, 4), "Set aside: 3 too long · 4 in another context."],
  ])("names what was set aside", (r, text) => {
    expect(setAsideText(r)).toBe(text);
  });

  it("counts tasks", () => {
    expect(taskCountText(1)).toBe("1 task");
    expect(taskCountText(0)).toBe("0 tasks");
  });
});
