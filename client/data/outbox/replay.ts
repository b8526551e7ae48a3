// Turning a queued change back into its request, and reading how a replay failed.

import { ApiError, request } from "../../protocol";
import type { OutboxOp } from "./types";

const seg = encodeURIComponent;

/** Sends the request an op describes. */
export function replayOp(op: OutboxOp): Promise<unknown> {
  switch (op.kind) {
    case "createTask":
      return request("POST", "/tasks", op.body);
    case "createSubtask":
      return request("POST", `/tasks/${seg(op.parentId)}/subtasks`, op.body);
    case "updateTask":
      return request("PATCH", `/tasks/${seg(op.taskId)}`, op.patch);
    case "complete":
      return request("POST", `/tasks/${seg(op.taskId)}/complete`, { completed: op.completed });
    case "deleteTask":
      return request("DELETE", `/tasks/${seg(op.taskId)}`);
    case "reorderTasks":
      return request("POST", "/tasks/reorder", { ids: op.ids });
    case "setListViewState":
      return request("PUT", `/lists/${seg(op.listId)}/view-state`, op.state);
    case "updateNote":
      return request("PATCH", `/notes/${seg(op.noteId)}`, op.patch);
    case "deleteNote":
      return request("DELETE", `/notes/${seg(op.noteId)}`);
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
