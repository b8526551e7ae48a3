// Durations as the calendar writes them, and the effective length of tasks and events.

import type { CalendarEvent, Task } from "../../protocol";

export const MIN_MINUTES = 15;
export const DEFAULT_TASK_MINUTES = 30;
export const DEFAULT_EVENT_MINUTES = 30;
export const STEP_MINUTES = 15;

/** "3h 30m", "3h", "45m". */
export function fmtMins(total: number): string {
  const minutes = Math.max(0, Math.round(total));
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  if (h === 0) return `${m}m`;
  return m === 0 ? `${h}h` : `${h}h ${m}m`;
}

/** A task's block length: its estimate, or 30 minutes without one, never under 15. */
export function taskMinutes(task: Pick<Task, "effort">): number {
  const effort = task.effort ?? 0;
  return effort > 0 ? Math.max(MIN_MINUTES, effort) : DEFAULT_TASK_MINUTES;
}

/** A timed event's length: rounded minutes, at least 15; 30 without an end. */
export function eventMinutes(event: Pick<CalendarEvent, "start" | "end">): number {
  if (!event.start || !event.end) return DEFAULT_EVENT_MINUTES;
  const minutes = Math.round((Date.parse(event.end) - Date.parse(event.start)) / 60_000);
  return Math.max(MIN_MINUTES, minutes);
}
