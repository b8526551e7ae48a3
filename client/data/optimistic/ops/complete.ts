// Complete or reopen a task: the check flips at once through a completion override, the request
// follows, and an undo snackbar offers the way back.

import { api } from "../../../protocol";
import { refreshAfterChange } from "../../query/refresh";
import { patchTaskCaches } from "../cache/taskCaches";
import { optimisticWrite } from "../optimisticWrite";
import { toast, type OpContext } from "../ports";
import {
  dropCompletionOverride,
  setCompletionOverride,
  type OverrideToken,
} from "../stores/completion";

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
  let token: OverrideToken | null = null;
  const dropOverride = () => {
    if (token) dropCompletionOverride(taskId, token);
  };
  const offerUndo = () => {
    if (!undoable) return;
    toast.undo(
      completed ? "Completed" : "Reopened",
      () => void toggleComplete(ctx, taskId, completed, { undoable: false }),
      { kind: completed ? "success" : "info" },
    );
  };

  await optimisticWrite(ports, {
    // The check flips through an override, so the cached entries need no snapshot.
    apply: () => {
      token = setCompletionOverride(taskId, completed);
      ports.playSound(completed ? "complete" : "uncomplete");
      return dropOverride;
    },
    send: () => api.complete(taskId, completed),
    queue: { kind: "complete", taskId, completed },
    keep: () => {
      patchTaskCaches(client, taskId, {
        completedAt: completed ? ports.now().toISOString() : null,
      });
      dropOverride();
    },
    onStand: offerUndo,
    // The override stays until the refetched data agrees, so nothing flashes back.
    reconcile: async () => {
      await refreshAfterChange(client).catch(() => {});
      dropOverride();
    },
    failureMessage: COMPLETE_FALLBACK,
  });
}
