// The choices of the schedule picker: the one-tap days, what a typed date sets, the repeat
// presets, and the local date-and-time field's text. A day without a time is stored as that day
// at 23:59:59 local time.

import type { RecurrenceRule } from "../../protocol/records";
import type { NaturalDate } from "../quickadd/dueGrammar";
import { localDateTime, parseInstant } from "../localDays";

/** 23:59:59 local time on the day of `date`, as an instant. */
export function endOfLocalDay(date: Date): string {
  const end = localDateTime(date.getFullYear(), date.getMonth(), date.getDate(), 23, 59);
  end.setSeconds(59);
  return end.toISOString();
}

function daysAhead(now: Date, days: number): Date {
  return localDateTime(now.getFullYear(), now.getMonth(), now.getDate() + days);
}

/** Days until the next `weekday` (Sunday = 0), never today. */
function daysUntil(now: Date, weekday: number): number {
  return (weekday - now.getDay() + 7) % 7 || 7;
}

export interface DayChip {
  label: "Today" | "Tomorrow" | "This weekend" | "Next week";
  dueAt: string;
}

/** Today, tomorrow, the next Saturday and the next Monday (never today), each at 23:59:59. */
export function dayChips(now: Date): DayChip[] {
  return [
    { label: "Today", dueAt: endOfLocalDay(now) },
    { label: "Tomorrow", dueAt: endOfLocalDay(daysAhead(now, 1)) },
    { label: "This weekend", dueAt: endOfLocalDay(daysAhead(now, daysUntil(now, 6))) },
    { label: "Next week", dueAt: endOfLocalDay(daysAhead(now, daysUntil(now, 1))) },
  ];
}

/** The due date a typed date sets: as parsed with a time of day, else that day at 23:59:59. */
export function typedDue(parsed: NaturalDate): string {
  if (parsed.hasTime) return parsed.iso;
  return endOfLocalDay(new Date(parsed.iso));
}

export interface RepeatPreset {
  label: "Daily" | "Weekly" | "Monthly" | "Yearly";
  rule: RecurrenceRule;
}

export const REPEAT_PRESETS: readonly RepeatPreset[] = [
  { label: "Daily", rule: { mode: "fixed", freq: "day", interval: 1 } },
  { label: "Weekly", rule: { mode: "fixed", freq: "week", interval: 1 } },
  { label: "Monthly", rule: { mode: "fixed", freq: "month", interval: 1 } },
  { label: "Yearly", rule: { mode: "fixed", freq: "year", interval: 1 } },
];

/** Whether `rule` is the preset: fixed, the same unit and interval, and no weekdays. */
export function isPresetRule(
  rule: RecurrenceRule | null | undefined,
  preset: RepeatPreset,
): boolean {
  if (!rule || rule.mode !== "fixed") return false;
  if (rule.weekdays && rule.weekdays.length > 0) return false;
  return rule.freq === preset.rule.freq && rule.interval === preset.rule.interval;
}

const pad = (n: number): string => String(n).padStart(2, "0");

/** The instant as a local date-and-time field's value ("2025-07-08T15:30"); "" for none. */
export function localInputValue(iso: string | null | undefined): string {
  const date = parseInstant(iso);
  if (!date) return "";
  return (
    `${String(date.getFullYear()).padStart(4, "0")}-${pad(date.getMonth() + 1)}-` +
    `${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`
  );
}

/** A local date-and-time field's value as an instant; null when it is empty or unreadable. */
export function instantFromLocalInput(value: string): string | null {
  const match = /^(\d{4,})-(\d{2})-(\d{2})T(\d{2}):(\d{2})/.exec(value);
  if (!match) return null;
  const [, y, mo, d, h, mi] = match.map(Number);
  const date = localDateTime(y, mo - 1, d, h, mi);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}
