import { describe, expect, it } from "vitest";
import {
  COMING_SOON_PATHS,
  MORE,
  TODAY_ENTRY,
  comingSoonHint,
  countsOf,
  entryCount,
  isMorePath,
  unreadCount,
  visibleMore,
} from "./navigation";

it("lists the secondary entries in order, the last five coming soon", () => {
  expect(MORE.map((e) => [e.to, e.label])).toEqual([
    ["/focus", "Next Actions"],
    ["/calendar", "Calendar"],
    ["/notes", "Notes"],
    ["/organize", "Organize"],
    ["/filter/overdue", "Overdue"],
    ["/filter/next", "Flagged"],
    ["/filter/waiting", "Waiting"],
    ["/search", "Search"],
    ["/goals", "Goals"],
    ["/time", "Time"],
    ["/quotes", "Quotes"],
    ["/routines", "Routines"],
    ["/workflows", "Workflows"],
    ["/habits", "Habits"],
    ["/journal", "Journal"],
  ]);
  expect(MORE.filter((e) => e.comingSoon).map((e) => e.to)).toEqual([...COMING_SOON_PATHS]);
  expect(MORE.filter((e) => e.countKey).map((e) => [e.to, e.countKey])).toEqual([
    ["/filter/overdue", "overdue"],
    ["/filter/next", "nextActions"],
  ]);
});

describe("visibleMore", () => {
  it.each([
    [[], 15],
    [["/notes"], 14],
    [["/notes", "/quotes", "/nowhere"], 13],
    [MORE.map((e) => e.to), 0],
  ])("hiding %j leaves %i", (hidden, left) => {
    const shown = visibleMore(hidden);
    expect(shown).toHaveLength(left);
    for (const path of hidden) expect(shown.some((e) => e.to === path)).toBe(false);
  });
});

it.each([
  ["/notes", true],
  ["/filter/overdue", true],
  ["/filter/today", false],
  ["/notes/abc", false],
  ["/dashboard", false],
])("%s is a More path: %s", (path, expected) => {
  expect(isMorePath(path)).toBe(expected);
});

describe("counts", () => {
  it.each([
    [{ counts: { today: 3, overdue: 0, nextActions: 2 } }, 3],
    [{ counts: { today: 0 } }, null],
    [{ counts: { today: -1 } }, null],
    [{ counts: { today: "4" } }, null],
    [{ counts: null }, null],
    [null, null],
    [undefined, null],
    ["nonsense", null],
  ])("today's count of %j is %s", (dashboard, expected) => {
    expect(entryCount(TODAY_ENTRY, countsOf(dashboard))).toBe(expected);
  });

  it("shows no count on an entry without a count key", () => {
    expect(entryCount(MORE[0], { today: 5, overdue: 5, nextActions: 5 })).toBeNull();
  });

  it.each([
    [[{ status: "unread" }, { status: "read" }, { status: "pending" }, {}], 3],
    [[{ status: "read" }], 0],
    [[], 0],
    [null, 0],
    [{ items: [] }, 0],
    [[null, 1, { status: "new" }], 1],
  ])("unread of %j is %i", (notifications, expected) => {
    expect(unreadCount(notifications)).toBe(expected);
  });
});

it("hints that a coming-soon entry is not open yet", () => {
  expect(comingSoonHint("Habits")).toBe("Habits — coming soon");
});
