// Field edits: the cached entries take the new value at once; a failure writes every entry back
// exactly as it was, in every view that showed the task.

import { api } from "../../../protocol";
import { refreshAfterChange } from "../../query/refresh";
import {
  patchTaskCaches,
  restoreTaskViews,
  snapshotTaskViews,
  type TaskPatch,
} from "../cache/taskCaches";
import { optimisticWrite } from "../optimisticWrite";
import type { OpContext } from "../ports";
import { dropTaskPatch, holdTaskPatch, type PatchToken } from "../stores/taskPatches";

export const UPDATE_FALLBACK = "Couldn't save that change. Please try again.";

/** True when the edit stands (sent, or queued while offline), false when it was rolled back. */
export async function optimisticTaskUpdate(
  { client, ports }: OpContext,
  taskId: string,
  patch: TaskPatch,
  errorMessage?: string,
): Promise<boolean> {
  let token: PatchToken | null = null;
  const drop = () => {
    if (token) dropTaskPatch(taskId, token);
  };
  const outcome = await optimisticWrite(ports, {
    apply: () => {
      const snapshot = snapshotTaskViews(client);
      patchTaskCaches(client, taskId, patch);
      token = holdTaskPatch(taskId, patch);
      return () => {
        restoreTaskViews(client, snapshot);
        drop();
      };
    },
    send: () => api.updateTask(taskId, patch),
    queue: { kind: "updateTask", taskId, patch },
    // Queued: the persisted entries keep the change.
    keep: drop,
    // Edits never wait for the refetch; the held patch goes once it has come back.
    reconcile: () =>
      void refreshAfterChange(client)
        .catch(() => {})
        .finally(drop),
    failureMessage: errorMessage || UPDATE_FALLBACK,
  });
  return outcome.ending !== "restored";
}

/**
 * The edits an editor still held when it went away: shown at once in every view, then sent (kept
 * and queued while offline, like any edit). Nothing is left on screen to tell of a failure, so a
 * refused flush is taken back without a toast. True when the edits stand.
 */
export async function flushTaskEdits(
  { client, ports }: OpContext,
  taskId: string,
  patch: TaskPatch,
): Promise<boolean> {
  if (Object.keys(patch).length === 0) return true;
  const outcome = await optimisticWrite(ports, {
    apply: () => {
      const snapshot = snapshotTaskViews(client);
      patchTaskCaches(client, taskId, patch);
      return () => restoreTaskViews(client, snapshot);
    },
    send: () => api.updateTask(taskId, patch),
    queue: { kind: "updateTask", taskId, patch },
    reconcile: () => void refreshAfterChange(client).catch(() => {}),
  });
  return outcome.ending !== "restored";
}
