import { expect, it } from "vitest";
import {
  endOfPickedDay,
  isOnLocalDay,
  localDayKey,
  overdueLabel,
  todayKeepingTime,
} from "./planningDates";
import { describeInTimeZones } from "./testing/timeZones";

describeInTimeZones("planning dates", () => {
  // Thursday 9 July 2026, 10:00 local (dates are made inside the tests, in the zone).
  const now = () => new Date(2026, 6, 9, 10, 0, 0);

  it("moves a task to today keeping its own time of day", () => {
    const threeDaysAgo = new Date(2026, 6, 6, 15, 30, 12, 345).toISOString();
    expect(new Date(todayKeepingTime(threeDaysAgo, now()))).toEqual(
      new Date(2026, 6, 9, 15, 30, 12, 0),
    );
    expect(new Date(todayKeepingTime(null, now()))).toEqual(new Date(2026, 6, 9, 9, 0, 0));
    expect(isOnLocalDay(todayKeepingTime("not a date", now()), now())).toBe(true);
    expect(isOnLocalDay(new Date(2026, 6, 8, 23, 59).toISOString(), now())).toBe(false);
  });

  it("ends a picked day at 23:59:59 local and refuses days that do not exist", () => {
    expect(new Date(endOfPickedDay("2026-07-20") ?? "")).toEqual(new Date(2026, 6, 20, 23, 59, 59));
    expect(endOfPickedDay("2026-02-30")).toBeNull();
    expect(endOfPickedDay("20 July")).toBeNull();
    expect(localDayKey(now())).toBe("2026-07-09");
  });

  it.each([
    [[2026, 6, 9, 8, 0], "due earlier today"],
    [[2026, 6, 8, 23, 59], "1 day overdue"],
    [[2026, 5, 26, 9, 0], "13 days overdue"],
    [[2026, 5, 25, 9, 0], "2 weeks overdue"],
    [[2026, 5, 16, 9, 0], "3 weeks overdue"], // three weeks and two days
  ] as const)("labels a task due on %j as %s", ([y, m, d, h, min], label) => {
    expect(overdueLabel(new Date(y, m, d, h, min).toISOString(), now())).toBe(label);
  });
});
