// The due label of a task card, by whole local days from today.

import { localDayDifference, parseInstant } from "../../tasks/localDays";

export function formatDueLabel(iso: string | null | undefined, now = new Date()): string {
  const due = parseInstant(iso);
  if (!due) return "";
  const days = localDayDifference(due, now);
  if (days === 0) return "Today";
  if (days === 1) return "Tomorrow";
  if (days === -1) return "Yesterday";
  if (days >= 2 && days <= 7) return `in ${days} days`;
  if (days <= -2 && days >= -7) return `${-days} days ago`;
  return due.toLocaleDateString(undefined, {
    month: "short",
    day: "numeric",
    ...(due.getFullYear() !== now.getFullYear() ? { year: "numeric" } : {}),
  });
}

/** Open and past its due instant. */
export function isPastDue(
  iso: string | null | undefined,
  completed: boolean,
  now = new Date(),
): boolean {
  const due = parseInstant(iso);
  return !completed && due !== null && due.getTime() < now.getTime();
}
