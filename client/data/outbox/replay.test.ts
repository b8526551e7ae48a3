import { afterEach, describe, expect, test, vi } from "vitest";
import type { ListViewState } from "../../protocol";
import { installFakeFetch } from "../../protocol/testing/fakeHost";
import { replayOp } from "./replay";
import type { OutboxOp } from "./types";

afterEach(() => vi.unstubAllGlobals());

const STATE: ListViewState = {
  sort: "manual",
  completed: false,
  hidden: false,
  fields: {},
  fieldOrder: [],
  groupBy: "none",
};

// Every kind of queued change and the request its replay sends.
const CASES: [OutboxOp, string, string, unknown][] = [
  [
    { kind: "createTask", body: { id: "t1", title: "A", listId: "l1" } },
    "POST",
    "/api/tasks",
    { id: "t1", title: "A", listId: "l1" },
  ],
  [
    { kind: "createSubtask", parentId: "t1", body: { id: "t2", title: "B" } },
    "POST",
    "/api/tasks/t1/subtasks",
    { id: "t2", title: "B" },
  ],
  [
    { kind: "updateTask", taskId: "t 1", patch: { title: "C" } },
    "PATCH",
    "/api/tasks/t%201",
    { title: "C" },
  ],
  [
    { kind: "complete", taskId: "t1", completed: false },
    "POST",
    "/api/tasks/t1/complete",
    { completed: false },
  ],
  [{ kind: "deleteTask", taskId: "t1" }, "DELETE", "/api/tasks/t1", undefined],
  [{ kind: "reorderTasks", ids: ["b", "a"] }, "POST", "/api/tasks/reorder", { ids: ["b", "a"] }],
  [
    { kind: "setListViewState", listId: "l1", state: STATE },
    "PUT",
    "/api/lists/l1/view-state",
    STATE,
  ],
  [
    { kind: "updateNote", noteId: "n1", patch: { title: "D" } },
    "PATCH",
    "/api/notes/n1",
    { title: "D" },
  ],
  [{ kind: "deleteNote", noteId: "n1" }, "DELETE", "/api/notes/n1", undefined],
];

describe("replayOp", () => {
  test.each(CASES)("%o sends %s %s", async (op, method, url, body) => {
    const calls = installFakeFetch();
    await replayOp(op);
    expect(calls).toHaveLength(1);
    expect(calls[0].url).toBe(url);
    expect(calls[0].init.method).toBe(method);
    const sent = calls[0].init.body;
    expect(sent === undefined ? undefined : JSON.parse(String(sent))).toEqual(body);
  });
});
