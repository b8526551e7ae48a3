// The geometry of dragging a list over the tree: which row a point is over and in which zone,
// and the stops the keyboard moves through (each row's before, into and after bands, top to
// bottom), so a keyboard drag can reach every drop a pointer can.

import { dropZoneAt, FOLDER_BAND, LIST_BAND, type DropZone } from "./dropZone";

export interface RowBox {
  id: string;
  top: number;
  left: number;
  width: number;
  height: number;
  folderRow: boolean;
}

export interface Point {
  x: number;
  y: number;
}

export interface RowHit {
  id: string;
  zone: DropZone;
}

/** The row under `point` and the zone there, or null when the point is over no row. */
export function hitRow(rows: readonly RowBox[], point: Point): RowHit | null {
  for (const row of rows) {
    const inside =
      point.x >= row.left &&
      point.x <= row.left + row.width &&
      point.y >= row.top &&
      point.y < row.top + row.height;
    if (inside)
      return { id: row.id, zone: dropZoneAt(point.y - row.top, row.height, row.folderRow) };
  }
  return null;
}

/** One place a keyboard drag can rest: the height at the middle of a row's zone. */
export interface KeyboardStop extends RowHit {
  y: number;
}

/** Every row's before, into and after bands as stops, top to bottom, skipping `exceptId`. */
export function keyboardStops(rows: readonly RowBox[], exceptId: string): KeyboardStop[] {
  const stops: KeyboardStop[] = [];
  const ordered = rows.filter((row) => row.id !== exceptId).sort((a, b) => a.top - b.top);
  for (const row of ordered) {
    const band = (row.folderRow ? FOLDER_BAND : LIST_BAND) * row.height;
    stops.push({ id: row.id, zone: "before", y: row.top + band / 2 });
    stops.push({ id: row.id, zone: "into", y: row.top + row.height / 2 });
    stops.push({ id: row.id, zone: "after", y: row.top + row.height - band / 2 });
  }
  return stops;
}

/** The next stop below (`down`) or above the height `y`, or null at either end. */
export function nextStop(
  stops: readonly KeyboardStop[],
  y: number,
  direction: "down" | "up",
): KeyboardStop | null {
  if (direction === "down") return stops.find((stop) => stop.y > y + 0.5) ?? null;
  for (let i = stops.length - 1; i >= 0; i--) if (stops[i].y < y - 0.5) return stops[i];
  return null;
}
