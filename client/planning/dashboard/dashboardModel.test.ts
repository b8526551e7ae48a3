import { describe, expect, it } from "vitest";
import type { ListNode, TrendDay } from "../../protocol";
import { listRecord } from "../../protocol/testing/records";
import {
  activationSteps,
  computeStreak,
  mostUsedLists,
  overflows,
  progressPercent,
  weekdayLetter,
  widgetCap,
  type ActivationFacts,
} from "./dashboardModel";

const trend = (...completed: number[]): TrendDay[] =>
  completed.map((n, i) => ({ date: `2026-07-${String(i + 1).padStart(2, "0")}`, completed: n }));

describe("computeStreak", () => {
  it.each([
    [[0, 2, 3, 0], 2, "a quiet today keeps yesterday's streak"],
    [[0, 3], 1, "today adds one"],
    [[1, 0, 0], 0, "yesterday was quiet"],
    [[4, 4, 4], 3, "every day"],
    [[], 0, "no trend"],
  ])("%j gives %i (%s)", (days, expected) => {
    expect(computeStreak(trend(...days))).toBe(expected);
  });
});

describe("mostUsedLists", () => {
  const nested = listRecord({ id: "nested" });
  const tree: ListNode[] = [
    listRecord({ id: "a" }),
    listRecord({ id: "b" }),
    listRecord({ id: "folder", isFolder: true, children: [nested] }),
  ];

  it("orders by visits, then by the latest visit, leaving out folders and deleted lists", () => {
    const usage = {
      a: { count: 5, last: 100 },
      b: { count: 5, last: 200 },
      nested: { count: 7, last: 50 },
      folder: { count: 9, last: 300 },
      gone: { count: 12, last: 400 },
    };
    expect(mostUsedLists(usage, tree).map((l) => l.id)).toEqual(["nested", "b", "a"]);
  });

  it("keeps at most eight", () => {
    const many = Array.from({ length: 10 }, (_, i) => listRecord({ id: `l${i}` }));
    const usage = Object.fromEntries(many.map((l, i) => [l.id, { count: i + 1, last: 0 }]));
    expect(mostUsedLists(usage, many).map((l) => l.id)).toEqual([
      "l9",
      "l8",
      "l7",
      "l6",
      "l5",
      "l4",
      "l3",
      "l2",
    ]);
  });
});

describe("activationSteps", () => {
  const facts: ActivationFacts = {
    lists: [listRecord({ id: "f", isFolder: true, children: [] })],
    openTotal: 0,
    completedTotal: 0,
    focusTried: false,
    calendarAccounts: 0,
    installed: true,
  };
  const done = (f: ActivationFacts) =>
    activationSteps(f)
      .filter((s) => s.done)
      .map((s) => s.key);

  it("ticks each step from its own fact", () => {
    expect(done(facts)).toEqual(["install"]);
    expect(
      done({
        ...facts,
        lists: [listRecord({ id: "f", isFolder: true, children: [listRecord({ id: "x" })] })],
        completedTotal: 1,
        focusTried: true,
        calendarAccounts: 1,
      }),
    ).toEqual(["list", "task", "focus", "calendar", "install"]);
  });

  it("links the open steps that lead somewhere", () => {
    expect(activationSteps(facts).map((s) => s.link)).toEqual([
      null,
      "/filter/today",
      "/filter/next",
      "/settings",
      null,
    ]);
  });
});

describe("widget bodies", () => {
  it.each([
    [1280, 1000, 170],
    [1280, 600, 80],
    [1280, 1400, 200],
    [768, 1000, null],
  ])("a %ix%i window caps a body at %s", (w, h, cap) => {
    expect(widgetCap(w, h)).toBe(cap);
  });

  it("overflows only beyond 2 px", () => {
    expect(overflows(102, 100)).toBe(false);
    expect(overflows(103, 100)).toBe(true);
  });

  it("progress and weekday letters", () => {
    expect(progressPercent(1, 3)).toBe(33);
    expect(progressPercent(0, 0)).toBe(0);
    expect(weekdayLetter("2026-07-06", "en-US")).toBe("M");
  });
});
