import { expect, it } from "vitest";
import { describeInTimeZones } from "../testing/timeZones";
import { formatEffort, effortPrefix } from "./effortText";
import { friendlyDate, friendlyDateShort, isOverdue, localDateText } from "./friendlyDates";
import { repeatTexts } from "./repeatText";

type Local = [number, number, number, number?, number?];
const local = ([y, mo, d, h = 12, mi = 0]: Local) => new Date(y, mo - 1, d, h, mi);

describeInTimeZones("friendly dates", () => {
  // Wednesday 15 July 2026, 10:00.
  const now = () => local([2026, 7, 15, 10]);

  it.each<[Local, string, string]>([
    [[2026, 7, 15, 0, 0], "Today", "Today"],
    [[2026, 7, 15, 23, 59], "Today", "Today"],
    [[2026, 7, 16, 0, 0], "Tomorrow", "Tmrw"],
    [[2026, 7, 14, 23, 59], "Yesterday", "Yest"],
    [[2026, 7, 17], "Friday", "Fri"],
    [[2026, 7, 21], "Tuesday", "Tue"],
    [[2026, 7, 22], "Jul 22", "Jul 22"],
    [[2026, 7, 13], "Jul 13", "Jul 13"],
    [[2026, 7, 1], "Jul 1", "Jul 1"],
    [[2027, 1, 8], "Jan 8, 2027", "Jan 8, 27"],
    [[2025, 12, 31], "Dec 31, 2025", "Dec 31, 25"],
  ])("%j reads %s (compact %s)", (when, full, compact) => {
    expect(friendlyDate(local(when), now(), "en-US")).toBe(full);
    expect(friendlyDateShort(local(when), now(), "en-US")).toBe(compact);
  });

  it("a week ahead across a year end adds the year", () => {
    const eve = local([2026, 12, 28, 9]);
    expect(friendlyDate(local([2027, 1, 5]), eve, "en-US")).toBe("Jan 5, 2027");
    expect(friendlyDate(local([2027, 1, 2]), eve, "en-US")).toBe("Saturday");
  });

  it.each<[string, Local, Local, string | null, boolean]>([
    ["due today 08:00 seen at 15:00", [2026, 7, 15, 8], [2026, 7, 15, 15], null, false],
    ["due today 08:00 seen the next day", [2026, 7, 15, 8], [2026, 7, 16, 9], null, true],
    ["due yesterday 23:59", [2026, 7, 14, 23, 59], [2026, 7, 15, 0, 1], null, true],
    [
      "due yesterday but completed",
      [2026, 7, 14, 9],
      [2026, 7, 15, 9],
      "2026-07-14T10:00:00.000Z",
      false,
    ],
    ["due tomorrow", [2026, 7, 16, 9], [2026, 7, 15, 9], null, false],
  ])("%s: overdue %s", (_case, due, seen, completedAt, overdue) => {
    expect(isOverdue(local(due).toISOString(), completedAt, local(seen))).toBe(overdue);
  });

  it("no due date is never overdue", () => {
    expect(isOverdue(null, null, now())).toBe(false);
    expect(isOverdue("garbage", null, now())).toBe(false);
  });

  it("local date text", () => {
    expect(localDateText(local([2026, 7, 20]), now(), "en-US")).toBe("Jul 20");
  });
});

it.each<[number | null | undefined, string, string]>([
  [90, "1h30m", "[1h30m]"],
  [120, "2h", "[2h]"],
  [45, "45m", "[45m]"],
  [61, "1h1m", "[1h1m]"],
  [0, "", ""],
  [-5, "", ""],
  [null, "", ""],
  [undefined, "", ""],
  [Number.NaN, "", ""],
])("estimate %j reads %j, prefix %j", (minutes, text, prefix) => {
  expect(formatEffort(minutes)).toBe(text);
  expect(effortPrefix(minutes)).toBe(prefix);
});

it.each<[string, string, number, string, string]>([
  ["afterCompletion", "week", 2, "+2w", "Repeats 2 weeks after each completion"],
  ["afterCompletion", "day", 1, "+1d", "Repeats 1 day after each completion"],
  ["fixed", "day", 1, "1d", "Repeats every day"],
  ["fixed", "day", 3, "3d", "Repeats every 3 days"],
  ["fixed", "month", 1, "1mo", "Repeats every month"],
  ["fixed", "year", 2, "2y", "Repeats every 2 years"],
  ["something else", "week", 1, "1w", "Repeats every week"],
])("repeat %s every %s × %i reads %s / %s", (mode, freq, interval, short, long) => {
  expect(repeatTexts({ mode, freq: freq as "day", interval })).toEqual({ short, long });
});

it("a repeat with an unknown unit has no text", () => {
  expect(repeatTexts({ mode: "fixed", freq: "fortnight" as "day", interval: 1 })).toBeNull();
});
