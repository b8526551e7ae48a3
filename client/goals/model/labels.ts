// The goals page's words and numbers: the quarter and the date range of a goal's timeline, the
// deadline, the noun for key results in each mode, and how values are written.

import type { GoalMode } from "../../protocol";

const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

/** "Q2 2026": the quarter of the target date. */
export function quarterLabel(targetDate: string): string {
  const d = new Date(targetDate);
  return `Q${Math.floor(d.getMonth() / 3) + 1} ${d.getFullYear()}`;
}

/** "Mar 4": a three-letter month and the day. */
export function monthDay(iso: string): string {
  const d = new Date(iso);
  return `${MONTHS[d.getMonth()]} ${d.getDate()}`;
}

/** "Mar 4 – Jun 30, 2026": from the goal's creation to its target date, in the target's year. */
export function dateRangeLabel(createdAt: string, targetDate: string): string {
  return `${monthDay(createdAt)} – ${monthDay(targetDate)}, ${new Date(targetDate).getFullYear()}`;
}

/** "Due today", "3 days left", "1 day overdue"; null without a target date. */
export function deadlineLabel(daysLeft: number | null): string | null {
  if (daysLeft === null) return null;
  if (daysLeft === 0) return "Due today";
  const n = Math.abs(daysLeft);
  const days = n === 1 ? "day" : "days";
  return daysLeft > 0 ? `${n} ${days} left` : `${n} ${days} overdue`;
}

/** "Key results" / "key result" in OKR mode, "Milestones" / "milestone" in simple mode. */
export function krNoun(
  mode: GoalMode,
  { plural = false, capital = false }: { plural?: boolean; capital?: boolean } = {},
): string {
  const word = mode === "simple" ? "milestone" : "key result";
  const text = plural ? `${word}s` : word;
  return capital ? text[0].toUpperCase() + text.slice(1) : text;
}

/** A whole number as it is, anything else rounded to two decimals. */
export function formatNumber(value: number): string {
  if (Number.isInteger(value)) return String(value);
  return String(Math.round(value * 100) / 100);
}
