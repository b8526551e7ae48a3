// Turning a queued change back into its request, and reading how a replay failed.

import { api, ApiError } from "../../protocol";
import type { OutboxOp } from "./types";

/** Sends the request an op describes, through the same endpoint functions the views call. */
export function replayOp(op: OutboxOp): Promise<unknown> {
  switch (op.kind) {
    case "createTask":
      return api.createTask(op.body);
    case "createSubtask":
      return api.createSubtask(op.parentId, op.body);
    case "updateTask":
      return api.updateTask(op.taskId, op.patch);
    case "complete":
      return api.complete(op.taskId, op.completed);
    case "deleteTask":
      return api.deleteTask(op.taskId);
    case "reorderTasks":
      return api.reorderTasks(op.ids);
    case "setListViewState":
      return api.setListViewState(op.listId, op.state);
    case "updateNote":
      return api.updateNote(op.noteId, { ...op.patch });
    case "deleteNote":
      return api.deleteNote(op.noteId);
  }
}

/** True exactly when the request never reached the service. */
export function isOfflineError(error: unknown): boolean {
  return error instanceof ApiError && error.status === 0 && error.code === "NETWORK";
}

/**
 * A gateway in front of the service answering while the service is away (502, 503, 504): the
 * change was not applied, so it waits like an offline one instead of counting towards a dead
 * letter. A rejection by the service itself (4xx, 500) still counts.
 */
export function isUnavailableError(error: unknown): boolean {
  return (
    error instanceof ApiError &&
    (error.status === 502 || error.status === 503 || error.status === 504)
  );
}

/**
 * A delete whose target is already gone has done its job. This happens when an earlier replay
 * reached the service but its answer was lost (connection dropped, page closed mid-request).
 */
export function isAlreadyApplied(op: OutboxOp, error: unknown): boolean {
  return (
    (op.kind === "deleteTask" || op.kind === "deleteNote") &&
    error instanceof ApiError &&
    error.status === 404
  );
}

/** The dead-letter reason: status and code separated by a blank, or "error". */
export function failureReason(error: unknown): string {
  return error instanceof ApiError ? `${error.status} ${error.code}` : "error";
}
