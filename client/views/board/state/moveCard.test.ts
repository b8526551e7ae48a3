import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { qk, queries } from "../../../data";
import { setupRun, type Run } from "../../../data/optimistic/testing/harness";
import { statusRecord, taskRecord } from "../../../protocol/testing/records";
import {
  LIST,
  boardKey,
  findNode,
  openViews,
  treeKey,
  viewEntries,
} from "../../../data/optimistic/testing/views";
import { getToasts } from "../../../services/toasts";
import type { Board, TaskNode } from "../../../protocol";
import type { CardMove } from "../model/drop";
import { withHeldPatches } from "../../../data/optimistic";
import { MOVE_FAILED, moveCard } from "./moveCard";

// The stand-in lays the board out as the service does: "none" first, then a column per status of
// the list's board ("status:" and its id).
const MOVE: CardMove = { taskId: "t1", from: "none", to: "status:s1", patch: { statusId: "s1" } };

let run: Run;

beforeEach(() => {
  run = setupRun(
    [
      taskRecord({ id: "t1", position: 2 }),
      taskRecord({ id: "t2", position: 1, statusId: "s1" }),
      taskRecord({ id: "t3", position: 3, statusId: "s1" }),
    ],
    { statuses: [statusRecord({ id: "s1", name: "Doing" })] },
  );
});
afterEach(() => run.close());

const toastTexts = () => getToasts().map((t) => `${t.kind}: ${t.message}`);
const patches = () => run.service.calls.filter((c) => c.method === "PATCH");
const reads = (path: string) =>
  run.service.calls.filter((c) => c.method === "GET" && c.path.endsWith(path)).length;
const columnIds = (board: Board | undefined) =>
  Object.fromEntries((board?.columns ?? []).map((c) => [c.key, c.taskIds]));

describe("moving a card", () => {
  it("holds the move over reads that return before it ends, then lets them speak", async () => {
    await openViews(run, "t1");
    const release = run.service.hold((call) => call.method === "PATCH");
    const pending = moveCard(run.ctx, boardKey, MOVE);
    const read = taskRecord({ id: "t1" });
    expect(withHeldPatches([read])[0].statusId).toBe("s1");
    release();
    await pending;
    await vi.waitFor(() => expect(withHeldPatches([read])[0].statusId).toBeNull());
  });

  it("shows the move at once with the move sound, sends the status, refetches only the board", async () => {
    await openViews(run, "t1");
    const release = run.service.hold((call) => call.method === "PATCH");
    const treeReads = reads("/tasks/tree");
    const pending = moveCard(run.ctx, boardKey, MOVE);

    expect(columnIds(run.data<Board>(boardKey))).toEqual({
      none: [],
      "status:s1": ["t2", "t1", "t3"],
    });
    expect(run.data<Board>(boardKey).tasks.find((t) => t.id === "t1")?.statusId).toBe("s1");
    // The list tree shows the new status too.
    expect(findNode(run.data<TaskNode[]>(treeKey), "t1")?.statusId).toBe("s1");
    expect(run.sounds).toEqual(["move"]);

    release();
    await pending;
    expect(patches().map((c) => [c.path, c.body])).toEqual([["/api/tasks/t1", { statusId: "s1" }]]);
    await run.client.refetchQueries({ stale: true, type: "active" });
    expect(reads("/tasks/tree")).toBe(treeReads);
    expect(run.client.getQueryState(boardKey)?.isInvalidated).toBe(false);
    expect(columnIds(run.data<Board>(boardKey))).toEqual({
      none: [],
      "status:s1": ["t2", "t1", "t3"],
    });
    expect(toastTexts()).toEqual([]);
  });

  it("offline: the move stays, survives a restart and is sent when the connection returns", async () => {
    await openViews(run, "t1");
    run.goOffline();
    await moveCard(run.ctx, boardKey, MOVE);
    expect(columnIds(run.data<Board>(boardKey))["status:s1"]).toContain("t1");
    expect(run.outbox.pendingCount()).toBe(1);
    expect(toastTexts()).toEqual([]);

    const restarted = await run.restart();
    expect(columnIds(restarted.client.getQueryData<Board>(boardKey))["status:s1"]).toContain("t1");
    run.goOnline();
    await restarted.outbox.drainOutbox();
    expect(patches().at(-1)?.body).toEqual({ statusId: "s1" });
    expect(run.service.tasks.get("t1")?.statusId).toBe("s1");
  });

  it.each([
    ["the service's message", "Status belongs to another list", "Status belongs to another list"],
    ["the fixed sentence", "", MOVE_FAILED],
  ])("a refusal restores every entry exactly and toasts %s", async (_name, message, shown) => {
    await openViews(run, "t1");
    const before = viewEntries(run, "t1");
    const treeReads = reads("/tasks/tree");
    run.service.rejectWrites(422, message);
    await moveCard(run.ctx, boardKey, MOVE);
    expect(viewEntries(run, "t1")).toStrictEqual(before);
    expect(toastTexts()).toEqual([`error: ${shown}`]);
    expect(run.outbox.pendingCount()).toBe(0);
    // The task and list reads are refreshed.
    await vi.waitFor(() => expect(reads("/tasks/tree")).toBeGreaterThan(treeReads));
  });

  it("patches only the board it was asked for; others keep their columns", async () => {
    await openViews(run, "t1");
    await run.open(queries.board("nested", LIST, "status"));
    const nestedKey = qk.board("nested", LIST, "status");
    const nested = run.data<Board>(nestedKey);
    const release = run.service.hold(() => true);
    const pending = moveCard(run.ctx, boardKey, MOVE);
    expect(run.data<Board>(nestedKey).columns).toBe(nested.columns);
    release();
    await pending;
  });
});
