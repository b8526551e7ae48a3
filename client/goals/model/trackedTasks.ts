// The tasks a key result's row lists: a task key result's linked tasks, a list key result's tasks
// (done ones included). Open tasks first, then by due time, undated first; at most eight.

import type { KeyResult, Task } from "../../protocol";
import { tasksOfList, type LiveTasks } from "./progress";

export const TRACKED_ROWS = 8;

export interface TrackedRow {
  id: string;
  title: string;
  done: boolean;
  dueAt: string | null;
}

function order(a: TrackedRow, b: TrackedRow): number {
  if (a.done !== b.done) return a.done ? 1 : -1;
  const da = a.dueAt ?? "";
  const db = b.dueAt ?? "";
  return da < db ? -1 : da > db ? 1 : 0;
}

/** The rows to show and how many more there are. */
export function trackedRows(
  kr: KeyResult,
  live: LiveTasks,
  byId: Map<string, Task>,
): { rows: TrackedRow[]; more: number } {
  let all: TrackedRow[] = [];
  if (kr.kind === "task") {
    all = kr.linkedTasks.map((t) => ({
      id: t.id,
      title: t.title,
      done: t.done,
      dueAt: byId.get(t.id)?.dueAt ?? null,
    }));
  } else if (kr.kind === "list") {
    all = (tasksOfList(kr, live) ?? []).map((t) => ({
      id: t.id,
      title: t.title,
      done: live.done(t.id, t.completedAt !== null),
      dueAt: t.dueAt,
    }));
  }
  const sorted = [...all].sort(order);
  return { rows: sorted.slice(0, TRACKED_ROWS), more: Math.max(0, sorted.length - TRACKED_ROWS) };
}

/** Open and due before now. */
export function isPastDue(row: TrackedRow, now: number): boolean {
  return !row.done && row.dueAt !== null && Date.parse(row.dueAt) < now;
}
