import { describe, expect, it } from "vitest";
import {
  dateRangeLabel,
  deadlineLabel,
  formatNumber,
  krNoun,
  monthDay,
  quarterLabel,
} from "./labels";

const local = (y: number, m: number, d: number) => new Date(y, m - 1, d, 23, 59).toISOString();

describe("goal labels", () => {
  it.each([
    [local(2026, 1, 1), "Q1 2026"],
    [local(2026, 3, 31), "Q1 2026"],
    [local(2026, 4, 1), "Q2 2026"],
    [local(2026, 12, 31), "Q4 2026"],
  ])("the quarter of %s is %s", (date, label) => {
    expect(quarterLabel(date)).toBe(label);
  });

  it("writes the range in the target's year", () => {
    expect(dateRangeLabel(local(2025, 11, 3), local(2026, 2, 14))).toBe("Nov 3 – Feb 14, 2026");
    expect(monthDay(local(2026, 9, 9))).toBe("Sep 9");
  });

  it.each([
    [0, "Due today"],
    [1, "1 day left"],
    [12, "12 days left"],
    [-1, "1 day overdue"],
    [-3, "3 days overdue"],
    [null, null],
  ])("days left %s reads %s", (days, text) => {
    expect(deadlineLabel(days)).toBe(text);
  });

  it("names key results by mode", () => {
    expect(krNoun("okr")).toBe("key result");
    expect(krNoun("okr", { plural: true, capital: true })).toBe("Key results");
    expect(krNoun("simple", { plural: true })).toBe("milestones");
    expect(krNoun("simple", { capital: true })).toBe("Milestone");
  });

  it.each([
    [3, "3"],
    [2.5, "2.5"],
    [1 / 3, "0.33"],
    [-1.005, "-1"],
    [1200000, "1200000"],
  ])("writes %s as %s", (value, text) => {
    expect(formatNumber(value)).toBe(text);
  });
});
