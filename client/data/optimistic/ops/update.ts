// Field edits: the cached entries take the new value at once; a failure writes every entry back
// exactly as it was, in every view that showed the task.

import { api } from "../../../protocol";
import { isOfflineError } from "../../outbox";
import { refreshAfterChange } from "../../query/refresh";
import {
  patchTaskCaches,
  restoreTaskViews,
  snapshotTaskViews,
  type TaskPatch,
} from "../cache/taskCaches";
import { toastError, type OpContext } from "../ports";

export const UPDATE_FALLBACK = "Couldn't save that change. Please try again.";

/** True when the edit stands (sent, or queued while offline), false when it was rolled back. */
export async function optimisticTaskUpdate(
  { client, ports }: OpContext,
  taskId: string,
  patch: TaskPatch,
  errorMessage?: string,
): Promise<boolean> {
  const snapshot = snapshotTaskViews(client);
  patchTaskCaches(client, taskId, patch);
  try {
    await api.updateTask(taskId, patch);
  } catch (error) {
    if (isOfflineError(error)) {
      await ports.enqueue({ kind: "updateTask", taskId, patch });
      return true;
    }
    restoreTaskViews(client, snapshot);
    toastError(error, errorMessage || UPDATE_FALLBACK);
    return false;
  }
  // Edits never wait for the refetch.
  void refreshAfterChange(client).catch(() => {});
  return true;
}
