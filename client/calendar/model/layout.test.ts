import { afterAll, describe, expect, it } from "vitest";
import { coveredDays, isBandEvent, layoutBand } from "./band";
import { eventMinutes, fmtMins, taskMinutes } from "./durations";
import { workloadGauge } from "./gauge";
import { laneStyle, packLanes } from "./lanes";

// Berlin: clocks go forward on 29 March 2026. The zone is put back for the files after this one.
const previousZone = process.env.TZ;
process.env.TZ = "Europe/Berlin";
afterAll(() => {
  if (previousZone === undefined) delete process.env.TZ;
  else process.env.TZ = previousZone;
});

const local = (y: number, m: number, d: number, h = 0, min = 0) =>
  new Date(y, m - 1, d, h, min).toISOString();

describe("lanes of overlapping blocks", () => {
  it("three tasks 09–10, 09:30–10:30 and 10–11 share two columns", () => {
    const lanes = packLanes([
      { id: "a", start: 540, end: 600 },
      { id: "b", start: 570, end: 630 },
      { id: "c", start: 600, end: 660 },
    ]);
    expect(Object.fromEntries(lanes)).toEqual({
      a: { column: 0, columns: 2 },
      b: { column: 1, columns: 2 },
      c: { column: 0, columns: 2 },
    });
  });

  it("a block starting when the cluster ends begins a new cluster", () => {
    const lanes = packLanes([
      { id: "a", start: 540, end: 600 },
      { id: "b", start: 600, end: 660 },
    ]);
    expect(lanes.get("a")).toEqual({ column: 0, columns: 1 });
    expect(lanes.get("b")).toEqual({ column: 0, columns: 1 });
  });

  it("places columns with a 1.5 % gap and a 4 px inset", () => {
    expect(laneStyle({ column: 0, columns: 1 })).toEqual({
      left: "4px",
      width: "calc(100% - 8px)",
    });
    expect(laneStyle({ column: 1, columns: 2 })).toEqual({
      left: "calc(50.75% + 4px)",
      width: "calc(49.25% - 8px)",
    });
  });
});

describe("lengths", () => {
  it.each([
    [null, 30],
    [0, 30],
    [5, 15],
    [45, 45],
  ])("a task with effort %s is %i minutes", (effort, minutes) => {
    expect(taskMinutes({ effort })).toBe(minutes);
  });

  it("events: rounded, at least 15, 30 without an end", () => {
    expect(
      eventMinutes({ start: "2026-03-05T09:00:00.000Z", end: "2026-03-05T09:05:00.000Z" }),
    ).toBe(15);
    expect(
      eventMinutes({ start: "2026-03-05T09:00:00.000Z", end: "2026-03-05T10:20:29.000Z" }),
    ).toBe(80);
    expect(eventMinutes({ start: "2026-03-05T09:00:00.000Z", end: null })).toBe(30);
  });

  it.each([
    [210, "3h 30m"],
    [180, "3h"],
    [45, "45m"],
    [95, "1h 35m"],
  ])("%i minutes read %s", (minutes, text) => {
    expect(fmtMins(minutes)).toBe(text);
  });
});

describe("the all-day band", () => {
  const allDay = (from: string, to: string) => ({ start: from, end: to, allDay: true });

  it("an all-day event from 2 to 4 March (end midnight of 5 March) covers three days", () => {
    const { first, last } = coveredDays(allDay(local(2026, 3, 2), local(2026, 3, 5)));
    expect([first.getDate(), last.getDate()]).toEqual([2, 4]);
  });

  it("a timed event 23:00–01:00 goes on the band over two days", () => {
    const e = { start: local(2026, 3, 2, 23), end: local(2026, 3, 3, 1), allDay: false };
    expect(isBandEvent(e)).toBe(true);
    const { first, last } = coveredDays(e);
    expect([first.getDate(), last.getDate()]).toEqual([2, 3]);
    expect(isBandEvent({ ...e, end: local(2026, 3, 2, 23, 30) })).toBe(false);
  });

  it("in a week an event from the previous Friday to Monday starts at Sunday with ‹", () => {
    const week = Array.from({ length: 7 }, (_, i) => new Date(2026, 2, 1 + i));
    const { bars } = layoutBand([allDay(local(2026, 2, 27), local(2026, 3, 3))], week);
    expect(bars).toEqual([
      expect.objectContaining({ from: 0, to: 1, continuesBefore: true, continuesAfter: false }),
    ]);
  });

  it("lanes: by first column, longer first, reusing a lane that has ended", () => {
    const week = Array.from({ length: 7 }, (_, i) => new Date(2026, 2, 1 + i));
    const { bars, lanes } = layoutBand(
      [
        { id: "short", ...allDay(local(2026, 3, 2), local(2026, 3, 3)) },
        { id: "long", ...allDay(local(2026, 3, 2), local(2026, 3, 6)) },
        { id: "later", ...allDay(local(2026, 3, 4), local(2026, 3, 5)) },
        { id: "away", ...allDay(local(2026, 3, 20), local(2026, 3, 21)) },
      ],
      week,
    );
    expect(bars.map((b) => [b.event.id, b.lane])).toEqual([
      ["long", 0],
      ["short", 1],
      ["later", 1],
    ]);
    expect(lanes).toBe(2);
  });
});

describe("the workload gauge", () => {
  it.each([
    [0, null],
    [
      8 * 60,
      {
        state: "near",
        fill: 89,
        text: "8h / 9h",
        tooltip: "8h committed of your 9h workday (89%)",
      },
    ],
    [
      9 * 60 + 30,
      {
        state: "over",
        fill: 100,
        text: "9h 30m / 9h",
        tooltip: "9h 30m committed of your 9h workday — over by 30m",
      },
    ],
    [
      60,
      { state: "ok", fill: 11, text: "1h / 9h", tooltip: "1h committed of your 9h workday (11%)" },
    ],
    [5, { state: "ok", fill: 4, text: "5m / 9h", tooltip: "5m committed of your 9h workday (1%)" }],
  ])("%i minutes committed against 09–18", (committed, gauge) => {
    expect(workloadGauge(committed, 540, 1080)).toEqual(gauge);
  });

  it("without a working day only the committed time", () => {
    expect(workloadGauge(90, 600, 600)).toEqual({
      state: "near",
      fill: 100,
      text: "1h 30m",
      tooltip: "1h 30m committed",
    });
  });
});
