// The planning pages' date rules, in the device's local zone: moving a task to today while
// keeping its time of day, a picked day's end, whether a due date falls today, and how long a task
// has been overdue.

import { isUsableDate, localDateTime, localDayDifference, parseInstant } from "./localDays";

/** The time of day a task without a due date gets when it moves to today. */
export const DEFAULT_TODAY_HOUR = 9;

const WEEK_LABEL_FROM_DAYS = 14;

/**
 * Today's local date with the task's own local hours, minutes and seconds (milliseconds 0); a
 * task without a due date gets 09:00:00. As an ISO-8601 UTC string.
 */
export function todayKeepingTime(dueAt: string | null | undefined, now: Date = new Date()): string {
  const due = parseInstant(dueAt);
  const at = localDateTime(now.getFullYear(), now.getMonth(), now.getDate());
  if (due) at.setHours(due.getHours(), due.getMinutes(), due.getSeconds(), 0);
  else at.setHours(DEFAULT_TODAY_HOUR, 0, 0, 0);
  return at.toISOString();
}

/** A day picked as "YYYY-MM-DD" at 23:59:59 local, as an ISO-8601 UTC string; null when unreadable. */
export function endOfPickedDay(day: string): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  const [year, month, date] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const at = localDateTime(year, month, date, 23, 59);
  at.setSeconds(59, 0);
  if (!isUsableDate(at) || at.getMonth() !== month || at.getDate() !== date) return null;
  return at.toISOString();
}

/** The local calendar day of `date` as "YYYY-MM-DD". */
export function localDayKey(date: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Whether the instant falls on the local day of `now`. */
export function isOnLocalDay(iso: string | null | undefined, now: Date = new Date()): boolean {
  const at = parseInstant(iso);
  return at !== null && localDayDifference(at, now) === 0;
}

/**
 * How long a task has been overdue: "due earlier today", "1 day overdue", "{d} days overdue"
 * below 14 days, else "{weeks} weeks overdue".
 */
export function overdueLabel(dueAt: string | null | undefined, now: Date = new Date()): string {
  const due = parseInstant(dueAt);
  const days = due ? localDayDifference(now, due) : 0;
  if (days <= 0) return "due earlier today";
  if (days === 1) return "1 day overdue";
  if (days < WEEK_LABEL_FROM_DAYS) return `${days} days overdue`;
  return `${Math.floor(days / 7)} weeks overdue`;
}
