// Undoable delete: the tasks vanish at once and nothing reaches the service until the undo
// snackbar closes without its action. Undo brings them back; closing the application while the
// snackbar is up leaves them undeleted.

import { api } from "../../../protocol";
import { refreshAfterChange } from "../../query/refresh";
import { removeTaskFromCaches, restoreTaskViews, snapshotTaskViews } from "../cache/taskCaches";
import { optimisticWrite, type WriteOutcome } from "../optimisticWrite";
import { toast, toastError, type OpContext } from "../ports";
import { addPendingDeletes, removePendingDeletes } from "../stores/pendingDeletes";

export const DELETE_FALLBACK = "Couldn't delete the task. Please try again.";

/** The snackbar's text for a delete of `count` tasks. */
export function deletedMessage(count: number): string {
  return count === 1 ? "Task deleted" : `${count} tasks deleted`;
}

/**
 * Sends one delete. The rows are already hidden by the pending-delete store, which the caller
 * clears once every delete has ended, so there is nothing to show or restore per task.
 */
function deleteOne({ client, ports }: OpContext, taskId: string): Promise<WriteOutcome<unknown>> {
  return optimisticWrite(ports, {
    send: () => api.deleteTask(taskId),
    queue: { kind: "deleteTask", taskId },
    keep: () => removeTaskFromCaches(client, taskId),
  });
}

async function commitDeletes(
  ctx: OpContext,
  ids: readonly string[],
  onCommit: (() => void) | undefined,
): Promise<void> {
  const sending = Promise.all(ids.map((id) => deleteOne(ctx, id)));
  try {
    onCommit?.();
  } catch (error) {
    console.error(error);
  }
  const outcomes = await sending;
  const failure = outcomes.find(
    (o): o is Extract<WriteOutcome<unknown>, { ending: "restored" }> => o.ending === "restored",
  );
  const sent = outcomes.some((o) => o.ending === "sent");
  if (failure) toastError(failure.error, DELETE_FALLBACK);
  if (!failure || sent) {
    const refreshing = refreshAfterChange(ctx.client).catch(() => {});
    // Deleted on the service: keep the rows hidden until the refetched data no longer has them.
    if (sent) await refreshing;
  }
  removePendingDeletes(ids);
}

/**
 * Hides the tasks and shows the undo snackbar. Resolves when the delete has ended: undone, or
 * committed (sent or queued, or failed and shown again). Never rejects.
 */
export function deferredDelete(
  ctx: OpContext,
  taskIds: readonly string[],
  message?: string,
  onCommit?: () => void,
): Promise<void> {
  const ids = [...new Set(taskIds)];
  if (ids.length === 0) return Promise.resolve();
  addPendingDeletes(ids);
  ctx.ports.playSound("delete");
  return new Promise((resolve) => {
    let settled = false;
    toast.undo(
      message?.trim() ? message : deletedMessage(ids.length),
      () => {
        if (settled) return;
        settled = true;
        removePendingDeletes(ids);
        resolve();
      },
      {
        kind: "info",
        onExpire: () => {
          if (settled) return;
          settled = true;
          void commitDeletes(ctx, ids, onCommit).then(resolve);
        },
      },
    );
  });
}

/**
 * A delete already confirmed (the task editor asks first): the task leaves every view at once and
 * the request follows (queued while offline). A refused delete brings the task back with an error
 * toast. True when the delete stands.
 */
export async function confirmedDelete(ctx: OpContext, taskId: string): Promise<boolean> {
  const { client, ports } = ctx;
  ports.playSound("delete");
  const outcome = await optimisticWrite(ports, {
    apply: () => {
      const snapshot = snapshotTaskViews(client);
      removeTaskFromCaches(client, taskId);
      return () => restoreTaskViews(client, snapshot);
    },
    send: () => api.deleteTask(taskId),
    queue: { kind: "deleteTask", taskId },
    reconcile: () => refreshAfterChange(client).catch(() => {}),
    failureMessage: DELETE_FALLBACK,
  });
  return outcome.ending !== "restored";
}
