import { describe, expect, it } from "vitest";
import { hitRow, keyboardStops, nextStop, type RowBox } from "./dragGeometry";

// Three rows of 40 px from y 100; the middle one is a folder.
const rows: RowBox[] = [
  { id: "a", top: 100, left: 0, width: 260, height: 40, folderRow: false },
  { id: "f", top: 140, left: 0, width: 260, height: 40, folderRow: true },
  { id: "b", top: 180, left: 0, width: 260, height: 40, folderRow: false },
];

describe("hitRow", () => {
  it.each([
    [
      { x: 10, y: 100 },
      { id: "a", zone: "before" },
    ],
    [
      { x: 10, y: 123 },
      { id: "a", zone: "into" },
    ],
    [
      { x: 10, y: 124 },
      { id: "a", zone: "after" },
    ],
    [
      { x: 10, y: 139 },
      { id: "a", zone: "after" },
    ],
    [
      { x: 10, y: 140 },
      { id: "f", zone: "before" },
    ],
    [
      { x: 10, y: 151 },
      { id: "f", zone: "into" },
    ],
    [
      { x: 10, y: 171 },
      { id: "f", zone: "after" },
    ],
    [
      { x: 10, y: 219 },
      { id: "b", zone: "after" },
    ],
    [{ x: 10, y: 220 }, null],
    [{ x: 10, y: 99 }, null],
    [{ x: 300, y: 120 }, null],
  ])("%j → %j", (point, hit) => {
    expect(hitRow(rows, point)).toEqual(hit);
  });
});

describe("keyboard stops", () => {
  const stops = keyboardStops([...rows].reverse(), "b");

  it("holds three stops per row, top to bottom, without the dragged row", () => {
    expect(stops.map((s) => `${s.id}:${s.zone}@${s.y}`)).toEqual([
      "a:before@108",
      "a:into@120",
      "a:after@132",
      "f:before@145",
      "f:into@160",
      "f:after@175",
    ]);
  });

  it.each([
    [200, "up", "f:after"],
    [175, "up", "f:into"],
    [100, "down", "a:before"],
    [120, "down", "a:after"],
    [175, "down", null],
    [108, "up", null],
  ] as const)("from y %i going %s reaches %s", (y, direction, expected) => {
    const stop = nextStop(stops, y, direction);
    expect(stop ? `${stop.id}:${stop.zone}` : null).toBe(expected);
  });

  it("lands every stop inside its own zone", () => {
    for (const stop of stops)
      expect(hitRow(rows, { x: 10, y: stop.y })).toEqual({ id: stop.id, zone: stop.zone });
  });
});
