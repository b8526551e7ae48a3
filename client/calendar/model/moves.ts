// Where drags, resizes and keys put a task: the minute under the pointer, the estimate a resize
// leaves, the start a month-cell drop gives, and the reschedule each key asks for.

import type { Task } from "../../protocol";
import { addDays, atMinute, minuteOfDay, startOfDay } from "./dates";
import { MIN_MINUTES, STEP_MINUTES, taskMinutes } from "./durations";

/** The last start a block may have: 23:45. */
export const LAST_START_MINUTE = 24 * 60 - STEP_MINUTES;
/** A task dropped on a month day without a start lands at 09:00. */
export const MONTH_DROP_DEFAULT_MINUTE = 9 * 60;

export interface SchedulePatchLike {
  startAt?: string | null;
  effort?: number | null;
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** The quarter hour under the pointer, keeping the grab offset; 00:00–23:45. */
export function candidateMinute(
  pointerY: number,
  columnTop: number,
  grabOffset: number,
  hourHeight: number,
): number {
  const minutes = ((pointerY - columnTop - grabOffset) / hourHeight) * 60;
  return clamp(Math.round(minutes / STEP_MINUTES) * STEP_MINUTES, 0, LAST_START_MINUTE);
}

/** The estimate a resized block of `heightPx` gives: whole quarter hours, at least 15. */
export function resizedEffort(heightPx: number, hourHeight: number): number {
  const minutes = (heightPx / hourHeight) * 60;
  return Math.max(MIN_MINUTES, Math.round(minutes / STEP_MINUTES) * STEP_MINUTES);
}

/** The ISO start of a drop on `day` at `minute`. */
export function startAtMinute(day: Date, minute: number): string {
  return atMinute(startOfDay(day), minute).toISOString();
}

/** A month drop keeps the task's local time of day (seconds 0), else 09:00. */
export function monthDropStart(task: Pick<Task, "startAt">, day: Date): string {
  if (!task.startAt) return startAtMinute(day, MONTH_DROP_DEFAULT_MINUTE);
  const start = new Date(task.startAt);
  return atMinute(startOfDay(day), start.getHours() * 60 + start.getMinutes()).toISOString();
}

/**
 * The reschedule a key asks for on a focused block: ↑/↓ move the start by 15 minutes within the
 * day (00:00–23:45), ←/→ move it a day, Shift+↑/↓ change the estimate by 15 (at least 15),
 * Backspace/Delete unschedule. Nothing for other keys.
 */
export function keyReschedule(
  key: string,
  shift: boolean,
  task: Pick<Task, "startAt" | "effort">,
): SchedulePatchLike | null {
  if (key === "Backspace" || key === "Delete") return { startAt: null };
  if (!task.startAt) return null;
  const start = new Date(task.startAt);
  const day = startOfDay(start);
  const minute = minuteOfDay(start);
  if ((key === "ArrowUp" || key === "ArrowDown") && shift) {
    const step = key === "ArrowUp" ? -STEP_MINUTES : STEP_MINUTES;
    return { effort: Math.max(MIN_MINUTES, taskMinutes(task) + step) };
  }
  if (key === "ArrowUp" || key === "ArrowDown") {
    const step = key === "ArrowUp" ? -STEP_MINUTES : STEP_MINUTES;
    return { startAt: atMinute(day, clamp(minute + step, 0, LAST_START_MINUTE)).toISOString() };
  }
  if (key === "ArrowLeft" || key === "ArrowRight") {
    const next = addDays(day, key === "ArrowLeft" ? -1 : 1);
    return { startAt: atMinute(next, minute).toISOString() };
  }
  return null;
}
