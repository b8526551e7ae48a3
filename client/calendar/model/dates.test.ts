import { afterAll, describe, expect, it } from "vitest";
import {
  addMonthsClamped,
  atMinute,
  clockToMinutes,
  isoWindow,
  minutesToClock,
  monthGridDays,
  rangeLabel,
  stepAnchor,
  visibleDays,
} from "./dates";

// Berlin: clocks go forward on 29 March 2026. The zone is put back for the files after this one.
const previousZone = process.env.TZ;
process.env.TZ = "Europe/Berlin";
afterAll(() => {
  if (previousZone === undefined) delete process.env.TZ;
  else process.env.TZ = previousZone;
});

const day = (y: number, m: number, d: number) => new Date(y, m - 1, d);

describe("calendar dates", () => {
  it.each([
    ["day", day(2026, 3, 5), 1, day(2026, 3, 6)],
    ["week", day(2026, 3, 5), -1, day(2026, 2, 26)],
    ["month", day(2026, 3, 31), 1, day(2026, 4, 30)],
    ["month", day(2026, 1, 31), 1, day(2026, 2, 28)],
    ["month", day(2028, 1, 31), 1, day(2028, 2, 29)],
    ["month", day(2026, 3, 15), -1, day(2026, 2, 15)],
  ] as const)("%s step from %s by %i", (view, anchor, direction, expected) => {
    expect(stepAnchor(view, anchor, direction)).toEqual(expected);
  });

  it.each([
    ["month", day(2026, 3, 5), "March 2026"],
    ["week", day(2026, 3, 5), "Mar 1 – Mar 7"],
    ["week", day(2026, 2, 27), "Feb 22 – Feb 28"],
    ["week", day(2026, 12, 30), "Dec 27 – Jan 2"],
    ["day", day(2026, 3, 5), "Thursday, Mar 5"],
  ] as const)("the %s label of %s", (view, anchor, label) => {
    expect(rangeLabel(view, anchor)).toBe(label);
  });

  it("weeks run Sunday to Saturday", () => {
    const week = visibleDays("week", day(2026, 3, 5));
    expect(week[0]).toEqual(day(2026, 3, 1));
    expect(week[6]).toEqual(day(2026, 3, 7));
    expect(visibleDays("day", new Date(2026, 2, 5, 15, 30))).toEqual([day(2026, 3, 5)]);
  });

  it("the month grid starts on the Sunday on or before the first", () => {
    // March 2026 begins on a Sunday; August 2026 on a Saturday.
    expect(monthGridDays(day(2026, 3, 20))[0]).toEqual(day(2026, 3, 1));
    const august = monthGridDays(day(2026, 8, 10));
    expect(august[0]).toEqual(day(2026, 7, 26));
    expect(august[6]).toEqual(day(2026, 8, 1));
    expect(august).toHaveLength(42);
  });

  it("windows and wall-clock minutes hold across the daylight-saving change", () => {
    // Clocks go forward in Berlin on 29 March 2026: that week is an hour shorter.
    const week = visibleDays("week", day(2026, 3, 29));
    expect(isoWindow(week)).toEqual({
      from: "2026-03-28T23:00:00.000Z",
      to: "2026-04-04T22:00:00.000Z",
    });
    expect(atMinute(day(2026, 3, 29), 10 * 60).toISOString()).toBe("2026-03-29T08:00:00.000Z");
    expect(addMonthsClamped(day(2026, 3, 29), 0)).toEqual(day(2026, 3, 29));
  });

  it.each([
    ["09:00", 540],
    ["9:30", 570],
    ["24:00", 1440],
    ["24:01", null],
    ["12:60", null],
    ["", null],
  ] as const)("the clock text %s is %s minutes", (text, minutes) => {
    expect(clockToMinutes(text)).toBe(minutes);
    if (minutes !== null && text.length === 5) expect(minutesToClock(minutes)).toBe(text);
  });
});
