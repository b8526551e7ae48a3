// New due dates given on the dashboard (a drop on Today, the overdue review): every cached
// dashboard record — each hidden-workspace variant — shows the change at once; the PATCHes
// follow; success runs the broad refresh, failure puts every record back exactly and toasts.
//
// In each record the changed tasks leave `overdue`; a task whose new due date falls today joins
// the end of `today` (or takes the new date where it already is); copies in `nextActions` take
// the new date too.

import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { api, type Dashboard, type Task } from "../../../protocol";
import { qk } from "../../query/keys";
import { refreshAfterChange } from "../../query/refresh";
import { patchTaskCaches } from "../cache/taskCaches";
import { optimisticWrite, type WriteOutcome } from "../optimisticWrite";
import type { OpContext } from "../ports";

export interface DueChange {
  taskId: string;
  /** The new due instant, or null to clear it. */
  dueAt: string | null;
}

function sameLocalDay(iso: string | null, now: Date): boolean {
  if (!iso) return false;
  const at = new Date(iso);
  return (
    at.getFullYear() === now.getFullYear() &&
    at.getMonth() === now.getMonth() &&
    at.getDate() === now.getDate()
  );
}

function isDashboard(value: unknown): value is Dashboard {
  return (
    !!value &&
    typeof value === "object" &&
    Array.isArray((value as Dashboard).today) &&
    Array.isArray((value as Dashboard).overdue) &&
    Array.isArray((value as Dashboard).nextActions)
  );
}

/** The task as the record holds it (today, overdue or next actions), if it does. */
export function findDashboardTask(record: Dashboard, taskId: string): Task | undefined {
  return (
    record.today.find((t) => t.id === taskId) ??
    record.overdue.find((t) => t.id === taskId) ??
    record.nextActions.find((t) => t.id === taskId)
  );
}

/** The record with the changes applied; the input is never changed. */
export function patchDashboardDue(
  record: Dashboard,
  changes: readonly DueChange[],
  now: Date,
): Dashboard {
  const byId = new Map(changes.map((c) => [c.taskId, c.dueAt]));
  const moved = (task: Task): Task =>
    byId.has(task.id) ? { ...task, dueAt: byId.get(task.id) ?? null } : task;
  const today = record.today.map(moved);
  for (const change of changes) {
    if (!sameLocalDay(change.dueAt, now) || today.some((t) => t.id === change.taskId)) continue;
    const task = findDashboardTask(record, change.taskId);
    if (task) today.push({ ...task, dueAt: change.dueAt });
  }
  return {
    ...record,
    today,
    overdue: record.overdue.filter((t) => !byId.has(t.id)),
    nextActions: record.nextActions.map(moved),
  };
}

function dashboardEntries(client: QueryClient): [QueryKey, Dashboard][] {
  return client
    .getQueriesData<unknown>({ queryKey: qk.dashboard([]).slice(0, 1) })
    .filter((entry): entry is [QueryKey, Dashboard] => isDashboard(entry[1]));
}

/**
 * Resolves when the change has ended; never rejects. One change can wait for the connection (it
 * is queued like any due-date change); several are sent together and stand or fall together.
 */
export async function rescheduleOnDashboard(
  { client, ports }: OpContext,
  changes: readonly DueChange[],
  failureMessage: string,
): Promise<WriteOutcome<unknown>> {
  const single = changes.length === 1 ? changes[0] : undefined;
  return optimisticWrite<unknown>(ports, {
    apply: () => {
      const snapshots = dashboardEntries(client);
      const now = ports.now();
      for (const [key, record] of snapshots) {
        client.setQueryData(key, patchDashboardDue(record, changes, now));
      }
      return () => {
        for (const [key, record] of snapshots) client.setQueryData(key, record);
      };
    },
    send: () => Promise.all(changes.map((c) => api.updateTask(c.taskId, { dueAt: c.dueAt }))),
    queue: single
      ? { kind: "updateTask", taskId: single.taskId, patch: { dueAt: single.dueAt } }
      : undefined,
    keep: () => {
      for (const c of changes) patchTaskCaches(client, c.taskId, { dueAt: c.dueAt });
    },
    reconcile: () => refreshAfterChange(client).catch(() => {}),
    failureMessage,
  });
}
