import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { getToasts, takeToastAction } from "../../ports/testing";
import { getCompletionOverride, subscribeCompletion } from "../stores/completion";
import { NOW, setupRun, type Run } from "../testing/harness";
import type { SentCall } from "../../testing/fakeService";
import { taskRecord } from "../../../protocol/testing/records";
import { findNode, openViews, shownIn, treeKey, viewEntries } from "../testing/views";
import type { TaskNode } from "../../../protocol";
import { COMPLETE_FALLBACK, toggleComplete } from "./complete";

let run: Run;

beforeEach(() => {
  run = setupRun([
    taskRecord({ id: "t1" }),
    taskRecord({ id: "t1a", parentTaskId: "t1" }),
    taskRecord({ id: "t2", position: 1 }),
  ]);
});
afterEach(() => run.close());

const toastTexts = () =>
  getToasts().map((t) => `${t.kind}: ${t.message}${t.action ? ` [${t.action.label}]` : ""}`);

describe("completing a task", () => {
  it("flips at once, and drops the override only once the refetched data agrees", async () => {
    await openViews(run, "t1");
    const seenAtDrop: (string | null | undefined)[] = [];
    const stop = subscribeCompletion(() => {
      if (getCompletionOverride("t1") === undefined) {
        seenAtDrop.push(findNode(run.data<TaskNode[]>(treeKey), "t1")?.completedAt);
      }
    });
    const done = toggleComplete(run.ctx, "t1", false);
    expect(getCompletionOverride("t1")).toBe(true);
    expect(run.sounds).toEqual(["complete"]);
    await done;
    stop();

    expect(run.service.writes()).toEqual(["POST /api/tasks/t1/complete"]);
    expect(run.service.calls.find((c) => c.method === "POST")!.body).toEqual({ completed: true });
    expect(seenAtDrop).toEqual(["2026-05-01T12:00:00.000Z"]);
    const shown = shownIn(run, "t1", "t1");
    expect([shown.tree?.completedAt, shown.subtree?.completedAt, shown.board?.completedAt]).toEqual(
      Array(3).fill("2026-05-01T12:00:00.000Z"),
    );
    expect(toastTexts()).toEqual(["success: Completed [Undo]"]);
  });

  it("reopening says Reopened; Undo restores the previous state without another snackbar", async () => {
    run.service.tasks.get("t2")!.completedAt = "2026-04-30T08:00:00.000Z";
    await openViews(run, "t1");
    await toggleComplete(run.ctx, "t2", true);
    expect(toastTexts()).toEqual(["info: Reopened [Undo]"]);
    expect(run.service.tasks.get("t2")!.completedAt).toBeNull();

    takeToastAction(getToasts()[0].id);
    expect(getCompletionOverride("t2")).toBe(true);
    await expect.poll(() => getCompletionOverride("t2")).toBeUndefined();
    expect(run.sounds).toEqual(["uncomplete", "complete"]);
    expect(run.service.tasks.get("t2")!.completedAt).not.toBeNull();
    expect(getToasts()).toEqual([]);
  });

  it("offline: writes completedAt into every view, queues it, survives a restart and is sent later", async () => {
    await openViews(run, "t1");
    run.goOffline();
    await toggleComplete(run.ctx, "t1a", false);

    expect(getCompletionOverride("t1a")).toBeUndefined();
    const shown = shownIn(run, "t1a", "t1");
    expect([shown.tree?.completedAt, shown.subtree?.completedAt]).toEqual([
      NOW.toISOString(),
      NOW.toISOString(),
    ]);
    expect(run.outbox.pendingCount()).toBe(1);
    expect(toastTexts()).toEqual(["success: Completed [Undo]"]);

    const restarted = await run.restart();
    const tree = restarted.client.getQueryData<TaskNode[]>(treeKey)!;
    expect(findNode(tree, "t1a")?.completedAt).toBe(NOW.toISOString());
    expect(restarted.outbox.pendingCount()).toBe(1);

    run.goOnline();
    const before = run.service.writes().length;
    await restarted.outbox.drainOutbox();
    expect(run.service.writes().slice(before)).toEqual(["POST /api/tasks/t1a/complete"]);
    expect(run.service.tasks.get("t1a")!.completedAt).not.toBeNull();
    expect(restarted.outbox.pendingCount()).toBe(0);
  });

  it.each([
    { message: "Task is locked", shown: "Task is locked" },
    { message: "", shown: COMPLETE_FALLBACK },
  ])("a $message failure snaps back and toasts without an undo", async ({ message, shown }) => {
    await openViews(run, "t1");
    const before = viewEntries(run, "t1");
    run.service.rejectWrites(500, message);
    await toggleComplete(run.ctx, "t1", false);
    expect(getCompletionOverride("t1")).toBeUndefined();
    expect(viewEntries(run, "t1")).toEqual(before);
    expect(run.outbox.pendingCount()).toBe(0);
    expect(toastTexts()).toEqual([`error: ${shown}`]);
  });

  it("a failed reopen falls back to the complete still on its way", async () => {
    await openViews(run, "t1");
    const release = run.service.hold((call) => isComplete(call, true));
    run.service.fail((call) =>
      isComplete(call, false) ? { kind: "status", status: 409, message: "Conflict" } : undefined,
    );
    const complete = toggleComplete(run.ctx, "t1", false);
    const reopen = toggleComplete(run.ctx, "t1", true);
    expect(getCompletionOverride("t1")).toBe(false);
    await reopen;
    expect(getCompletionOverride("t1")).toBe(true);
    release();
    await complete;
    expect(getCompletionOverride("t1")).toBeUndefined();
    expect(run.service.tasks.get("t1")!.completedAt).not.toBeNull();
  });

  it("a complete that fails late leaves the later reopen's override alone", async () => {
    await openViews(run, "t1");
    const releaseComplete = run.service.hold((call) => isComplete(call, true));
    const releaseReopen = run.service.hold((call) => isComplete(call, false));
    run.service.fail((call) =>
      isComplete(call, true) ? { kind: "status", status: 500, message: "Busy" } : undefined,
    );
    const complete = toggleComplete(run.ctx, "t1", false);
    const reopen = toggleComplete(run.ctx, "t1", true);
    releaseComplete();
    await complete;
    expect(getCompletionOverride("t1")).toBe(false);
    releaseReopen();
    await reopen;
    expect(getCompletionOverride("t1")).toBeUndefined();
    expect(toastTexts()).toEqual(["error: Busy", "info: Reopened [Undo]"]);
  });
});

function isComplete(call: SentCall, completed: boolean): boolean {
  return (
    call.path.endsWith("/complete") && (call.body as { completed: boolean }).completed === completed
  );
}
