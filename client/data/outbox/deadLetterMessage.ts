// What the person is told when a change made offline is set aside as a dead letter: which change,
// and why the service would not take it.

import { UNAVAILABLE_LIMIT_MS } from "./outbox";
import { isUnavailableError } from "./replay";
import type { OutboxOp } from "./types";

/** The change in a few words ("the new task “Buy milk”", "a change to a note"). */
export function describeOp(op: OutboxOp): string {
  switch (op.kind) {
    case "createTask":
      return `the new task “${op.body.title}”`;
    case "createSubtask":
      return `the new subtask “${op.body.title}”`;
    case "updateTask":
      return op.patch.title !== undefined ? `the rename to “${op.patch.title}”` : "a task change";
    case "complete":
      return op.completed ? "a task's completion" : "a task's reopening";
    case "deleteTask":
      return "a task's deletion";
    case "reorderTasks":
      return "a new task order";
    case "setListViewState":
      return "a list's view settings";
    case "updateNote":
      return "a note change";
    case "deleteNote":
      return "a note's deletion";
  }
}

function messageOf(error: unknown): string {
  if (typeof error !== "object" || error === null || !("message" in error)) return "";
  const message = (error as { message: unknown }).message;
  return typeof message === "string" ? message.trim() : "";
}

function withStop(text: string): string {
  return /[.!?…]$/.test(text) ? text : `${text}.`;
}

/** The error toast's text for a change that became a dead letter after `error`. */
export function deadLetterMessage(op: OutboxOp, error: unknown): string {
  const what = `Couldn't sync ${describeOp(op)} made offline`;
  if (isUnavailableError(error)) {
    const hours = Math.round(UNAVAILABLE_LIMIT_MS / 3_600_000);
    return `${what}: the service has been unavailable for ${hours} hours. The change was set aside.`;
  }
  const reason = messageOf(error);
  return `${what}: ${withStop(reason || "the service refused it")} The change was set aside.`;
}
