// Reschedule: the new start, estimate or due date shows at once as a schedule override; the
// override goes when the refetched data carries the change.

import { api } from "../../../protocol";
import { refreshAfterChange } from "../../query/refresh";
import { patchCalendarTasks, patchTaskCaches } from "../cache/taskCaches";
import { optimisticWrite } from "../optimisticWrite";
import type { OpContext } from "../ports";
import { getScheduleOverride, setScheduleOverride, type SchedulePatch } from "../stores/schedule";

export const RESCHEDULE_FALLBACK = "Couldn't reschedule that task. Please try again.";

const SCHEDULE_FIELDS = ["startAt", "effort", "dueAt"] as const;

/** The patch with only its schedule members that carry a value (null counts: it clears). */
function schedulePart(patch: SchedulePatch): SchedulePatch {
  const out: SchedulePatch = {};
  for (const field of SCHEDULE_FIELDS) {
    const value = patch[field];
    if (value !== undefined) (out as Record<string, unknown>)[field] = value;
  }
  return out;
}

/**
 * Resolves when the reschedule has ended; never rejects. Two quick reschedules of one task share
 * one override: the first to succeed drops it.
 */
export async function reschedule(
  { client, ports }: OpContext,
  taskId: string,
  requested: SchedulePatch,
): Promise<void> {
  const patch = schedulePart(requested);
  await optimisticWrite(ports, {
    apply: () => {
      const before = getScheduleOverride(taskId);
      setScheduleOverride(taskId, { ...before, ...patch });
      return () => setScheduleOverride(taskId, before);
    },
    send: () => api.updateTask(taskId, patch),
    queue: { kind: "updateTask", taskId, patch },
    keep: () => {
      patchTaskCaches(client, taskId, patch);
      patchCalendarTasks(client, taskId, patch);
      setScheduleOverride(taskId, undefined);
    },
    reconcile: async () => {
      await refreshAfterChange(client).catch(() => {});
      setScheduleOverride(taskId, undefined);
    },
    failureMessage: RESCHEDULE_FALLBACK,
  });
}
