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

export const UPDATE_FALLBACK = "Couldn't save that change. Please try again.";

/** True when the edit stands (sent, or queued while offline), false when it was rolled back. */
export async function optimisticTaskUpdate(
  { client, ports }: OpContext,
  taskId: string,
  patch: TaskPatch,
  errorMessage?: string,
): Promise<boolean> {
  const outcome = await optimisticWrite(ports, {
    apply: () => {
      const snapshot = snapshotTaskViews(client);
      patchTaskCaches(client, taskId, patch);
      return () => restoreTaskViews(client, snapshot);
    },
    send: () => api.updateTask(taskId, patch),
    queue: { kind: "updateTask", taskId, patch },
    // Edits never wait for the refetch.
    reconcile: () => void refreshAfterChange(client).catch(() => {}),
    failureMessage: errorMessage || UPDATE_FALLBACK,
  });
  return outcome.ending !== "restored";
}
