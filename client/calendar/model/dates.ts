// Local calendar dates: the anchor's day, week and month grid, moving between ranges, the range
// labels and the ISO bounds of a window. Everything is local time; weeks run Sunday to Saturday.
// Dates are plain `Date`s at local midnight, built from their parts so daylight-saving days keep
// their wall-clock times.

export type CalendarView = "day" | "week" | "month" | "agenda";

export const MONTH_NAMES = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
] as const;
export const WEEKDAY_NAMES = [
  "Sunday",
  "Monday",
  "Tuesday",
  "Wednesday",
  "Thursday",
  "Friday",
  "Saturday",
] as const;
export const SHORT_WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;

export const MINUTES_PER_DAY = 1440;

const short = (name: string) => name.slice(0, 3);

/** Local midnight of the day `date` falls on. */
export function startOfDay(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

/** Local midnight `n` days after the day of `date`. */
export function addDays(date: Date, n: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + n);
}

/** The Sunday on or before `date`. */
export function startOfWeek(date: Date): Date {
  return addDays(date, -date.getDay());
}

export function sameDay(a: Date, b: Date): boolean {
  return (
    a.getFullYear() === b.getFullYear() &&
    a.getMonth() === b.getMonth() &&
    a.getDate() === b.getDate()
  );
}

/** "2026-03-05": a stable key of a local day. */
export function dayKey(date: Date): string {
  const m = String(date.getMonth() + 1).padStart(2, "0");
  const d = String(date.getDate()).padStart(2, "0");
  return `${date.getFullYear()}-${m}-${d}`;
}

/** Minutes after local midnight, by the wall clock. */
export function minuteOfDay(date: Date): number {
  return date.getHours() * 60 + date.getMinutes() + date.getSeconds() / 60;
}

/** The day at a wall-clock minute (minutes beyond the day carry into the next). */
export function atMinute(day: Date, minutes: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 0, Math.round(minutes));
}

/** Whole local days from `a`'s day to `b`'s day. */
export function dayDifference(a: Date, b: Date): number {
  const ua = Date.UTC(a.getFullYear(), a.getMonth(), a.getDate());
  const ub = Date.UTC(b.getFullYear(), b.getMonth(), b.getDate());
  return Math.round((ub - ua) / 86_400_000);
}

/** The same day of the month `n` months on, clamped to that month's length (31 Mar → 30 Apr). */
export function addMonthsClamped(date: Date, n: number): Date {
  const first = new Date(date.getFullYear(), date.getMonth() + n, 1);
  const length = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
  return new Date(first.getFullYear(), first.getMonth(), Math.min(date.getDate(), length));
}

/** The anchor after "Previous" (-1) or "Next" (+1). */
export function stepAnchor(view: CalendarView, anchor: Date, direction: -1 | 1): Date {
  if (view === "day") return addDays(anchor, direction);
  if (view === "week") return addDays(anchor, 7 * direction);
  if (view === "month") return addMonthsClamped(anchor, direction);
  return anchor;
}

/** The days a Day or Week face shows. */
export function visibleDays(view: "day" | "week", anchor: Date): Date[] {
  if (view === "day") return [startOfDay(anchor)];
  const first = startOfWeek(anchor);
  return Array.from({ length: 7 }, (_, i) => addDays(first, i));
}

/** The 42 days of the month grid: from the Sunday on or before the 1st. */
export function monthGridDays(anchor: Date): Date[] {
  const first = startOfWeek(new Date(anchor.getFullYear(), anchor.getMonth(), 1));
  return Array.from({ length: 42 }, (_, i) => addDays(first, i));
}

/** The navigation bar's label of the range shown. */
export function rangeLabel(view: CalendarView, anchor: Date): string {
  if (view === "month") return `${MONTH_NAMES[anchor.getMonth()]} ${anchor.getFullYear()}`;
  if (view === "week") {
    const sunday = startOfWeek(anchor);
    const saturday = addDays(sunday, 6);
    return (
      `${short(MONTH_NAMES[sunday.getMonth()])} ${sunday.getDate()} – ` +
      `${short(MONTH_NAMES[saturday.getMonth()])} ${saturday.getDate()}`
    );
  }
  return (
    `${WEEKDAY_NAMES[anchor.getDay()]}, ` +
    `${short(MONTH_NAMES[anchor.getMonth()])} ${anchor.getDate()}`
  );
}

/** "Thursday, March 5": a day written out. */
export function longDate(day: Date): string {
  return `${WEEKDAY_NAMES[day.getDay()]}, ${MONTH_NAMES[day.getMonth()]} ${day.getDate()}`;
}

/** The half-open window of local days as ISO instants: [first midnight, midnight after last). */
export function isoWindow(days: readonly Date[]): { from: string; to: string } {
  const first = startOfDay(days[0]);
  const after = addDays(days[days.length - 1], 1);
  return { from: first.toISOString(), to: after.toISOString() };
}

/** "09:05": a 24-hour clock time. */
export function clockText(date: Date): string {
  return `${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;
}

/** "HH:MM" of minutes after midnight; "24:00" for the end of the day. */
export function minutesToClock(minutes: number): string {
  const m = Math.max(0, Math.min(MINUTES_PER_DAY, Math.round(minutes)));
  return `${String(Math.floor(m / 60)).padStart(2, "0")}:${String(m % 60).padStart(2, "0")}`;
}

/** Minutes after midnight of "HH:MM" (24:00 allowed), or null. */
export function clockToMinutes(text: string): number | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(text.trim());
  if (!match) return null;
  const h = Number(match[1]);
  const m = Number(match[2]);
  if (m > 59 || h > 24 || (h === 24 && m > 0)) return null;
  return h * 60 + m;
}

/** Minutes east of UTC, now (the opposite sign of `tzOffset`). */
export function minutesEastOfUtc(at: Date = new Date()): number {
  const offset = at.getTimezoneOffset();
  return offset === 0 ? 0 : -offset;
}
