// Events that go on the all-day band: all-day events, and timed events that start and end on
// different local days. Each covers the days from its start day to its end day and is laid into
// lanes over a row of visible days.

import type { CalendarEvent } from "../../protocol";
import { dayDifference, startOfDay } from "./dates";

export function isBandEvent(event: Pick<CalendarEvent, "start" | "end" | "allDay">): boolean {
  if (!event.start) return false;
  if (event.allDay) return true;
  if (!event.end) return false;
  const start = new Date(event.start);
  const end = new Date(event.end);
  return dayDifference(start, end) !== 0;
}

/** The first and last local day an event covers (an all-day end is exclusive). */
export function coveredDays(event: Pick<CalendarEvent, "start" | "end" | "allDay">): {
  first: Date;
  last: Date;
} {
  const first = startOfDay(new Date(event.start ?? 0));
  let last = first;
  if (event.end) {
    const end = Date.parse(event.end);
    last = startOfDay(new Date(event.allDay ? end - 1 : end));
  }
  if (last < first) last = first;
  return { first, last };
}

export interface BandBar<E> {
  event: E;
  lane: number;
  /** Visible columns, inclusive. */
  from: number;
  to: number;
  continuesBefore: boolean;
  continuesAfter: boolean;
}

/**
 * The bars of the events over `days` (consecutive): events covering none of them are dropped;
 * the rest, by first covered column then last column descending, each take the first lane whose
 * last occupied column lies before their first column, else a new lane.
 */
export function layoutBand<E extends Pick<CalendarEvent, "start" | "end" | "allDay">>(
  events: readonly E[],
  days: readonly Date[],
): { bars: BandBar<E>[]; lanes: number } {
  if (days.length === 0) return { bars: [], lanes: 0 };
  const origin = days[0];
  const lastColumn = days.length - 1;
  const spans: Omit<BandBar<E>, "lane">[] = [];
  for (const event of events) {
    if (!event.start) continue;
    const { first, last } = coveredDays(event);
    const a = dayDifference(origin, first);
    const b = dayDifference(origin, last);
    if (b < 0 || a > lastColumn) continue;
    spans.push({
      event,
      from: Math.max(0, a),
      to: Math.min(lastColumn, b),
      continuesBefore: a < 0,
      continuesAfter: b > lastColumn,
    });
  }
  spans.sort((x, y) => x.from - y.from || y.to - x.to);
  const laneEnds: number[] = [];
  const bars = spans.map((span) => {
    let lane = laneEnds.findIndex((end) => end < span.from);
    if (lane < 0) {
      lane = laneEnds.length;
      laneEnds.push(span.to);
    } else {
      laneEnds[lane] = span.to;
    }
    return { ...span, lane };
  });
  return { bars, lanes: laneEnds.length };
}
