// Schedule overrides: the start, estimate and due date a task shows while a reschedule is on its
// way. A member that is present (even null) wins over the service's value; a missing one does not.

import { useSyncExternalStore } from "react";
import type { Task } from "../../../protocol";
import { createSignal } from "./signal";

/** Any of the schedule fields; null clears the field. */
export interface SchedulePatch {
  startAt?: string | null;
  effort?: number | null;
  dueAt?: string | null;
}

const overrides = new Map<string, SchedulePatch>();
let version = 0;
const signal = createSignal();

export const subscribeSchedule = signal.subscribe;

/** The raw override of a task, if any. */
export function getScheduleOverride(taskId: string): SchedulePatch | undefined {
  return overrides.get(taskId);
}

/** Replaces the task's override (undefined removes it) and signals. */
export function setScheduleOverride(taskId: string, patch: SchedulePatch | undefined): void {
  if (patch === undefined) {
    if (!overrides.delete(taskId)) return;
  } else {
    overrides.set(taskId, patch);
  }
  version += 1;
  signal.emit();
}

/** Increases on every change of the overrides. */
export function scheduleVersion(): number {
  return version;
}

export function useScheduleVersion(): number {
  return useSyncExternalStore(subscribeSchedule, scheduleVersion, scheduleVersion);
}

function shownDue(taskId: string, serverDue: string | null): string | null {
  const override = overrides.get(taskId);
  return override && "dueAt" in override ? (override.dueAt ?? null) : serverDue;
}

/** The due date to show: the override's (even null, "no due date") when it has one. */
export function useOptimisticDue(taskId: string, serverDue: string | null): string | null {
  const read = () => shownDue(taskId, serverDue);
  return useSyncExternalStore(subscribeSchedule, read, read);
}

/**
 * The task with its override's `startAt` and `effort` laid over it (members the override lacks
 * are kept); the task itself when nothing is overridden.
 */
export function applyScheduleOverride<T extends Pick<Task, "id" | "startAt" | "effort">>(
  task: T,
): T {
  const override = overrides.get(task.id);
  if (!override || (!("startAt" in override) && !("effort" in override))) return task;
  const next = { ...task };
  if ("startAt" in override) next.startAt = override.startAt ?? null;
  if ("effort" in override) next.effort = override.effort ?? null;
  return next;
}

export function resetScheduleOverrides(): void {
  overrides.clear();
  version += 1;
  signal.emit();
}
