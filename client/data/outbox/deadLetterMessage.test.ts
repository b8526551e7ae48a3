import { describe, expect, it } from "vitest";
import { ApiError } from "../../protocol";
import { deadLetterMessage } from "./deadLetterMessage";
import type { OutboxOp } from "./types";

const create: OutboxOp = { kind: "createTask", body: { id: "t1", title: "Buy milk" } };
const rename: OutboxOp = { kind: "updateTask", taskId: "t1", patch: { title: "Buy oat milk" } };
const remove: OutboxOp = { kind: "deleteNote", noteId: "n1" };

describe("deadLetterMessage", () => {
  it.each([
    {
      op: create,
      error: new ApiError(503, "UNAVAILABLE", "Service Unavailable"),
      text: "Couldn't sync the new task “Buy milk” made offline: the service has been unavailable for 24 hours. The change was set aside.",
    },
    {
      op: rename,
      error: new ApiError(403, "FORBIDDEN", "This list is read-only"),
      text: "Couldn't sync the rename to “Buy oat milk” made offline: This list is read-only. The change was set aside.",
    },
    {
      op: remove,
      error: new ApiError(409, "CONFLICT", ""),
      text: "Couldn't sync a note's deletion made offline: the service refused it. The change was set aside.",
    },
    {
      op: { kind: "complete", taskId: "t1", completed: false } satisfies OutboxOp,
      error: new Error("boom"),
      text: "Couldn't sync a task's reopening made offline: boom. The change was set aside.",
    },
  ])("$text", ({ op, error, text }) => {
    expect(deadLetterMessage(op, error)).toBe(text);
  });
});
