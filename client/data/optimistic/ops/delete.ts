// Undoable delete: the tasks vanish at once and nothing reaches the service until the undo
// snackbar closes without its action. Undo brings them back; closing the application while the
// snackbar is up leaves them undeleted.

import { api } from "../../../protocol";
import { isOfflineError } from "../../outbox";
import { refreshAfterChange } from "../../query/refresh";
import { removeTaskFromCaches } from "../cache/taskCaches";
import { toast, toastError, type OpContext } from "../ports";
import { addPendingDeletes, removePendingDeletes } from "../stores/pendingDeletes";

export const DELETE_FALLBACK = "Couldn't delete the task. Please try again.";

/** The snackbar's text for a delete of `count` tasks. */
export function deletedMessage(count: number): string {
  return count === 1 ? "Task deleted" : `${count} tasks deleted`;
}

type Outcome = { kind: "sent" } | { kind: "queued" } | { kind: "failed"; error: unknown };

async function deleteOne({ client, ports }: OpContext, taskId: string): Promise<Outcome> {
  try {
    await api.deleteTask(taskId);
    return { kind: "sent" };
  } catch (error) {
    if (!isOfflineError(error)) return { kind: "failed", error };
    removeTaskFromCaches(client, taskId);
    await ports.enqueue({ kind: "deleteTask", taskId });
    return { kind: "queued" };
  }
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
    (o): o is Extract<Outcome, { kind: "failed" }> => o.kind === "failed",
  );
  const sent = outcomes.some((o) => o.kind === "sent");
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
