import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Board, TaskNode } from "../../../protocol";
import { dismiss, getToasts, takeToastAction } from "../../ports/testing";
import { qk } from "../../query/keys";
import {
  isPendingDelete,
  pendingDeleteVersion,
  prunePendingDelete,
} from "../stores/pendingDeletes";
import { setupRun, type Run } from "../testing/harness";
import { taskRecord } from "../../../protocol/testing/records";
import { boardKey, findNode, openViews, treeKey } from "../testing/views";
import { DELETE_FALLBACK, deferredDelete, deletedMessage } from "./delete";

let run: Run;

beforeEach(() => {
  run = setupRun([
    taskRecord({ id: "t1" }),
    taskRecord({ id: "t1a", parentTaskId: "t1" }),
    taskRecord({ id: "t2", position: 1 }),
    taskRecord({ id: "t3", position: 2, statusId: "s1" }),
  ]);
});
afterEach(() => {
  vi.useRealTimers();
  run.close();
});

const UNDO_MS = 5_000;
const fakeTimers = () => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
const ids = (forest: readonly TaskNode[]) => forest.map((t) => t.id);
const deletes = () => run.service.writes().filter((w) => w.startsWith("DELETE"));
const toastTexts = () => getToasts().map((t) => `${t.kind}: ${t.message}`);

describe("undoable delete", () => {
  it.each([
    [1, "Task deleted"],
    [2, "2 tasks deleted"],
    [3, "3 tasks deleted"],
  ])("the snackbar for %i task(s) reads %s", (count, text) => {
    expect(deletedMessage(count)).toBe(text);
  });

  it("hides the rows at once, and Undo within 5 seconds sends nothing", async () => {
    await openViews(run, "t1");
    fakeTimers();
    const version = pendingDeleteVersion();
    const done = deferredDelete(run.ctx, ["t2"]);
    expect(isPendingDelete("t2")).toBe(true);
    expect(pendingDeleteVersion()).toBeGreaterThan(version);
    expect(ids(prunePendingDelete(run.data<TaskNode[]>(treeKey)))).toEqual(["t1", "t3"]);
    expect(run.sounds).toEqual(["delete"]);
    expect(getToasts().map((t) => [t.kind, t.message, t.action?.label, t.ttl])).toEqual([
      ["info", "Task deleted", "Undo", UNDO_MS],
    ]);

    await vi.advanceTimersByTimeAsync(UNDO_MS - 1);
    takeToastAction(getToasts()[0].id);
    await done;
    expect(isPendingDelete("t2")).toBe(false);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(deletes()).toEqual([]);
    expect(ids(run.data<TaskNode[]>(treeKey))).toEqual(["t1", "t2", "t3"]);
  });

  it("nothing is sent while the snackbar is open (closing the application leaves them)", async () => {
    fakeTimers();
    void deferredDelete(run.ctx, ["t1", "t2"]);
    await vi.advanceTimersByTimeAsync(UNDO_MS - 1);
    expect(run.service.calls).toEqual([]);
  });

  it("running out sends one DELETE per task, all at once, and calls the commit callback at once", async () => {
    await openViews(run, "t1");
    fakeTimers();
    const release = run.service.hold((call) => call.method === "DELETE");
    const committed = vi.fn();
    const done = deferredDelete(run.ctx, ["t1", "t2", "t3"], undefined, committed);
    expect(toastTexts()).toEqual(["info: 3 tasks deleted"]);

    await vi.advanceTimersByTimeAsync(UNDO_MS);
    expect(committed).toHaveBeenCalledTimes(1);
    expect(deletes()).toEqual([
      "DELETE /api/tasks/t1",
      "DELETE /api/tasks/t2",
      "DELETE /api/tasks/t3",
    ]);
    expect(isPendingDelete("t1")).toBe(true);

    vi.useRealTimers();
    release();
    await done;
    expect(deletes()).toHaveLength(3);
    expect(run.data<TaskNode[]>(treeKey)).toEqual([]);
    expect(run.data<Board>(boardKey).tasks).toEqual([]);
    expect(["t1", "t2", "t3"].some(isPendingDelete)).toBe(false);
    expect(getToasts()).toEqual([]);
  });

  it("closing the snackbar commits exactly once, with the given message", async () => {
    fakeTimers();
    const done = deferredDelete(run.ctx, ["t2"], "Cleared the list");
    const [snackbar] = getToasts();
    expect(snackbar.message).toBe("Cleared the list");
    dismiss(snackbar.id);
    dismiss(snackbar.id);
    await vi.advanceTimersByTimeAsync(UNDO_MS * 2);
    vi.useRealTimers();
    await done;
    expect(deletes()).toEqual(["DELETE /api/tasks/t2"]);
  });

  it("offline: removes the tasks from every view for good, queues them, and survives a restart", async () => {
    await openViews(run, "t1");
    fakeTimers();
    run.goOffline();
    const done = deferredDelete(run.ctx, ["t1a", "t3"]);
    await vi.advanceTimersByTimeAsync(UNDO_MS);
    vi.useRealTimers();
    await done;

    const tree = run.data<TaskNode[]>(treeKey);
    expect(ids(tree)).toEqual(["t1", "t2"]);
    expect(findNode(tree, "t1")!.children).toEqual([]);
    expect(run.data<TaskNode>(qk.subtree("t1")).children).toEqual([]);
    const board = run.data<Board>(boardKey);
    expect(board.tasks.map((t) => t.id)).toEqual(["t1", "t2"]);
    expect(board.columns.flatMap((c) => c.taskIds)).toEqual(["t1", "t2"]);
    expect(isPendingDelete("t1a") || isPendingDelete("t3")).toBe(false);
    expect(run.outbox.pendingCount()).toBe(2);
    expect(toastTexts()).toEqual([]);

    const restarted = await run.restart();
    expect(ids(restarted.client.getQueryData<TaskNode[]>(treeKey)!)).toEqual(["t1", "t2"]);
    expect(restarted.outbox.pendingCount()).toBe(2);
    run.goOnline();
    const tried = deletes().length;
    await restarted.outbox.drainOutbox();
    expect(deletes().slice(tried)).toEqual(["DELETE /api/tasks/t1a", "DELETE /api/tasks/t3"]);
    expect([...run.service.tasks.keys()]).toEqual(["t1", "t2"]);
  });

  it.each([
    { message: "Not yours", shown: "Not yours" },
    { message: "", shown: DELETE_FALLBACK },
  ])("a refused delete shows the rows again and toasts $shown", async ({ message, shown }) => {
    await openViews(run, "t1");
    run.service.rejectWrites(403, message);
    fakeTimers();
    const done = deferredDelete(run.ctx, ["t2"]);
    await vi.advanceTimersByTimeAsync(UNDO_MS);
    vi.useRealTimers();
    await done;
    expect(isPendingDelete("t2")).toBe(false);
    expect(ids(prunePendingDelete(run.data<TaskNode[]>(treeKey)))).toEqual(["t1", "t2", "t3"]);
    expect(toastTexts()).toEqual([`error: ${shown}`]);
  });

  it("when one of several fails, the others are still reconciled", async () => {
    await openViews(run, "t1");
    run.service.fail((call) =>
      call.method === "DELETE" && call.path.endsWith("/t2")
        ? { kind: "status", status: 409, message: "In use" }
        : undefined,
    );
    fakeTimers();
    const done = deferredDelete(run.ctx, ["t1", "t2"]);
    await vi.advanceTimersByTimeAsync(UNDO_MS);
    vi.useRealTimers();
    await done;
    expect(ids(run.data<TaskNode[]>(treeKey))).toEqual(["t2", "t3"]);
    expect(toastTexts()).toEqual(["error: In use"]);
  });
});
