// Complete or reopen a task: the check flips at once through a completion override, the request
// follows, and an undo snackbar offers the way back.

import { api } from "../../../protocol";
import { isOfflineError } from "../../outbox";
import { refreshAfterChange } from "../../query/refresh";
import { patchTaskCaches } from "../cache/taskCaches";
import { toast, toastError, type OpContext } from "../ports";
import { dropCompletionOverride, setCompletionOverride } from "../stores/completion";

export const COMPLETE_FALLBACK = "Couldn't update the task. Please try again.";

export interface ToggleOptions {
  /** Show the undo snackbar after the change stands (not for the undo itself). */
  undoable?: boolean;
}

/**
 * Flips the task from `currentDone` (the state on screen) to the other state. Resolves when the
 * change has ended one way or the other; never rejects.
 */
export async function toggleComplete(
  ctx: OpContext,
  taskId: string,
  currentDone: boolean,
  { undoable = true }: ToggleOptions = {},
): Promise<void> {
  const { client, ports } = ctx;
  const completed = !currentDone;
  const token = setCompletionOverride(taskId, completed);
  ports.playSound(completed ? "complete" : "uncomplete");

  const offerUndo = () => {
    if (!undoable) return;
    toast.undo(
      completed ? "Completed" : "Reopened",
      () => void toggleComplete(ctx, taskId, completed, { undoable: false }),
      { kind: completed ? "success" : "info" },
    );
  };

  try {
    await api.complete(taskId, completed);
  } catch (error) {
    if (!isOfflineError(error)) {
      dropCompletionOverride(taskId, token);
      toastError(error, COMPLETE_FALLBACK);
      return;
    }
    patchTaskCaches(client, taskId, {
      completedAt: completed ? ports.now().toISOString() : null,
    });
    dropCompletionOverride(taskId, token);
    offerUndo();
    await ports.enqueue({ kind: "complete", taskId, completed });
    return;
  }
  offerUndo();
  // The override stays until the refetched data agrees, so nothing flashes back.
  await refreshAfterChange(client).catch(() => {});
  dropCompletionOverride(taskId, token);
}
