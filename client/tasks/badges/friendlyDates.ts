import { localDayDifference, parseInstant, startOfLocalDay } from "../localDays";

/** A locale for date texts; the user's own when undefined. */
export type Locale = string | undefined;

function monthDay(date: Date, now: Date, locale: Locale, year: "numeric" | "2-digit"): string {
  const options: Intl.DateTimeFormatOptions = { month: "short", day: "numeric" };
  if (date.getFullYear() !== now.getFullYear()) options.year = year;
  return date.toLocaleDateString(locale, options);
}

/**
 * How a due or reminder date reads: "Today", "Tomorrow", "Yesterday", the full weekday for 2 to 6
 * days ahead, else short month and day ("Jul 1"), with the year only when it is not this year.
 */
export function friendlyDate(date: Date, now: Date, locale?: Locale): string {
  const diff = localDayDifference(date, now);
  if (diff === 0) return "Today";
  if (diff === 1) return "Tomorrow";
  if (diff === -1) return "Yesterday";
  if (diff >= 2 && diff <= 6) return date.toLocaleDateString(locale, { weekday: "long" });
  return monthDay(date, now, locale, "numeric");
}

/** The narrow-column form: "Today", "Tmrw", "Yest", the short weekday, or month-day ("Jul 1, 27"). */
export function friendlyDateShort(date: Date, now: Date, locale?: Locale): string {
  const diff = localDayDifference(date, now);
  if (diff === 0) return "Today";
  if (diff === 1) return "Tmrw";
  if (diff === -1) return "Yest";
  if (diff >= 2 && diff <= 6) return date.toLocaleDateString(locale, { weekday: "short" });
  return monthDay(date, now, locale, "2-digit");
}

/** A local calendar date: short month and day, with the year when it is not this year. */
export function localDateText(date: Date, now: Date, locale?: Locale): string {
  return monthDay(date, now, locale, "numeric");
}

/** A local date and time for tooltips. */
export function localDateTimeText(date: Date, locale?: Locale): string {
  return date.toLocaleString(locale, { dateStyle: "medium", timeStyle: "short" });
}

/**
 * A due date is overdue when the task is open and the due instant lies before the local start of
 * today; a task due earlier today is not overdue.
 */
export function isOverdue(
  dueAt: string | null | undefined,
  completedAt: string | null | undefined,
  now: Date,
): boolean {
  const due = parseInstant(dueAt);
  return !completedAt && due !== null && due.getTime() < startOfLocalDay(now).getTime();
}
