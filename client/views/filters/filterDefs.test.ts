import { describe, expect, it } from "vitest";
import { describeInTimeZones } from "../../tasks/testing/timeZones";
import {
  FILTERS,
  composerPlaceholder,
  filterDef,
  filterFromPath,
  quickAddDefaults,
  taskCountText,
} from "./filterDefs";

/** The local calendar date and clock of an instant, in the process's zone. */
function local(instant: string): string {
  const d = new Date(instant);
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

describeInTimeZones("quickAddDefaults", () => {
  // Local wall-clock moments, each read in the zone under test.
  const cases: [string, () => Date, string, Record<string, unknown> | null][] = [
    [
      "today, mid-afternoon",
      () => new Date(2025, 6, 1, 15, 0),
      "today",
      { dueAt: "2025-07-01 12:00" },
    ],
    [
      "today, just after midnight",
      () => new Date(2025, 6, 1, 0, 5),
      "today",
      { dueAt: "2025-07-01 12:00" },
    ],
    [
      "today, just before midnight",
      () => new Date(2025, 6, 1, 23, 55),
      "today",
      { dueAt: "2025-07-01 12:00" },
    ],
    ["upcoming", () => new Date(2025, 6, 1, 9, 30), "upcoming", { dueAt: "2025-07-02 12:00" }],
    [
      "upcoming at a month's end",
      () => new Date(2025, 6, 31, 23, 0),
      "upcoming",
      { dueAt: "2025-08-01 12:00" },
    ],
    [
      "upcoming at a year's end",
      () => new Date(2025, 11, 31, 8, 0),
      "upcoming",
      { dueAt: "2026-01-01 12:00" },
    ],
    ["waiting", () => new Date(2025, 6, 1), "waiting", { contextTags: ["@waiting"] }],
    ["next", () => new Date(2025, 6, 1), "next", { isNextAction: true }],
    ["overdue", () => new Date(2025, 6, 1), "overdue", null],
    ["completed", () => new Date(2025, 6, 1), "completed", null],
    ["an unknown name", () => new Date(2025, 6, 1), "someday", null],
    ["a name in capitals", () => new Date(2025, 6, 1), "Today", null],
  ];

  it.each(cases)("%s", (_, now, name, expected) => {
    const defaults = quickAddDefaults(name, now());
    if (expected === null) {
      expect(defaults).toBeNull();
      return;
    }
    const shown = defaults?.dueAt ? { ...defaults, dueAt: local(defaults.dueAt) } : defaults;
    expect(shown).toEqual(expected);
  });

  it("gives instants in UTC with milliseconds", () => {
    expect(quickAddDefaults("today", new Date(2025, 6, 1, 15))?.dueAt).toMatch(
      /^\d{4}-\d\d-\d\dT\d\d:\d\d:00\.000Z$/,
    );
  });

  it("spans the spring clock change (Los Angeles, 9 March 2025)", () => {
    const dueAt = quickAddDefaults("upcoming", new Date(2025, 2, 8, 22, 0))?.dueAt ?? "";
    expect(local(dueAt)).toBe("2025-03-09 12:00");
  });
});

describe("filterFromPath", () => {
  it.each([
    ["/filter/today", "today"],
    ["/filter/next/", "next"],
    ["/filter/upcoming?sort=manual", "upcoming"],
    ["/filter/some%20thing", "some thing"],
    ["/filter/bad%E0", "bad%E0"],
    ["/filter/", null],
    ["/filter", null],
    ["/filter/today/extra", null],
    ["/lists/today", null],
    ["/dashboard", null],
    ["", null],
  ])("%s gives %s", (path, expected) => {
    expect(filterFromPath(path)).toBe(expected);
  });
});

describe("filterDef", () => {
  it.each([
    ["today", "Today", "manual"],
    ["overdue", "Overdue", "modified-desc"],
    ["upcoming", "Upcoming", "modified-desc"],
    ["waiting", "Waiting for", "modified-desc"],
    ["next", "Flagged", "modified-desc"],
    ["completed", "Completed", "modified-desc"],
  ])("%s is titled %s and sorted %s by default", (name, title, sort) => {
    expect(filterDef(name)).toMatchObject({ name, title, defaultSort: sort });
  });

  it("shows an unknown name as Today", () => {
    expect(filterDef("whatever").title).toBe("Today");
    expect(filterDef("whatever").icon).toBe(FILTERS.today.icon);
    expect(filterDef("__proto__").title).toBe("Today");
  });
});

describe("texts", () => {
  it.each([
    [0, "0 tasks"],
    [1, "1 task"],
    [2, "2 tasks"],
    [101, "101 tasks"],
  ])("%i → %s", (count, text) => {
    expect(taskCountText(count)).toBe(text);
  });

  it("names the filter in the composer's placeholder", () => {
    expect(composerPlaceholder(FILTERS.waiting)).toBe("Add a task to Waiting for…");
  });
});
