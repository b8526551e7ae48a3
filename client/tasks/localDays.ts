/** Calendar-day arithmetic in the device's local time zone. */

const MS_PER_DAY = 86_400_000;

/** The latest year a date word may resolve to; beyond it instants lose their fixed ISO form. */
const MAX_YEAR = 9999;

/** Local midnight starting the day of `date`. */
export function startOfLocalDay(date: Date): Date {
  return localDateTime(date.getFullYear(), date.getMonth(), date.getDate());
}

/**
 * The local instant of a calendar day and time. Months and days may overflow and run on into the
 * following ones (31 January + 1 month is 3 March in a common year). Years below 100 are taken as
 * written, not as 19xx.
 */
export function localDateTime(
  year: number,
  monthIndex: number,
  day: number,
  hours = 0,
  minutes = 0,
): Date {
  const date = new Date(2000, 0, 1, 0, 0, 0, 0);
  date.setFullYear(year, monthIndex, day);
  date.setHours(hours, minutes, 0, 0);
  return date;
}

/** The day `days` calendar days after the day of `date`, at local midnight. */
export function addLocalDays(date: Date, days: number): Date {
  return localDateTime(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

/** The same day number `months` months later (overflow runs on), at local midnight. */
export function addLocalMonths(date: Date, months: number): Date {
  return localDateTime(date.getFullYear(), date.getMonth() + months, date.getDate());
}

/** Whole days from the local day of `from` to the local day of `to` (rounded, so DST-safe). */
export function localDayDifference(to: Date, from: Date): number {
  return Math.round((startOfLocalDay(to).getTime() - startOfLocalDay(from).getTime()) / MS_PER_DAY);
}

/** A date that can be stored and shown: a real instant within years 1–9999. */
export function isUsableDate(date: Date): boolean {
  const time = date.getTime();
  if (Number.isNaN(time)) return false;
  const year = date.getFullYear();
  return year >= 1 && year <= MAX_YEAR;
}

/** Parses a stored instant; null when it is missing or not a date. */
export function parseInstant(iso: string | null | undefined): Date | null {
  if (!iso) return null;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The application's sentinels for a due date without a time: local 23:59 or 00:00. */
export function isDateOnlyInstant(date: Date): boolean {
  const h = date.getHours();
  const m = date.getMinutes();
  return (h === 23 && m === 59) || (h === 0 && m === 0);
}
