import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { TaskNode } from "../../../protocol";
import { getToasts } from "../../ports/testing";
import { setupRun, type Run } from "../testing/harness";
import { taskRecord } from "../../../protocol/testing/records";
import { findNode, openViews, shownIn, treeKey, viewEntries } from "../testing/views";
import { withHeldPatches } from "../stores/taskPatches";
import { UPDATE_FALLBACK, optimisticTaskUpdate } from "./update";

let run: Run;

beforeEach(() => {
  run = setupRun([
    taskRecord({ id: "t1", title: "Plan trip" }),
    taskRecord({ id: "t1a", parentTaskId: "t1", title: "Book train" }),
    taskRecord({ id: "t2", position: 1 }),
  ]);
});
afterEach(() => run.close());

const patches = () => run.service.calls.filter((c) => c.method === "PATCH");
const toastTexts = () => getToasts().map((t) => `${t.kind}: ${t.message}`);

describe("field edits", () => {
  it("show at once and answer true without waiting for the refetch", async () => {
    await openViews(run, "t1");
    const release = run.service.hold((c) => c.method === "GET");
    const answer = optimisticTaskUpdate(run.ctx, "t1", { title: "Plan the trip", priority: 2 });
    const shown = shownIn(run, "t1", "t1");
    expect([shown.tree?.title, shown.subtree?.title, shown.board?.title]).toEqual(
      Array(3).fill("Plan the trip"),
    );
    expect(await answer).toBe(true);
    expect(patches().map((c) => [c.path, c.body])).toEqual([
      ["/api/tasks/t1", { title: "Plan the trip", priority: 2 }],
    ]);
    release();
    await run.client.refetchQueries();
    expect(findNode(run.data<TaskNode[]>(treeKey), "t1")).toMatchObject({
      title: "Plan the trip",
      priority: 2,
      updatedAt: "2026-05-01T12:00:00.000Z",
    });
  });

  it.each([
    ["sent and refetched", () => {}],
    ["refused", () => run.service.rejectWrites(400, "No.")],
    ["queued offline", () => run.goOffline()],
  ])("hold the change over reads that return meanwhile, until %s", async (_name, fault) => {
    const read = taskRecord({ id: "t1", listId: "l1" });
    const release = run.service.hold((c) => c.method === "PATCH");
    const edit = optimisticTaskUpdate(run.ctx, "t1", { listId: "l2" });
    expect(withHeldPatches([read])[0].listId).toBe("l2");
    fault();
    release();
    await edit;
    await expect.poll(() => withHeldPatches([read])[0].listId).toBe("l1");
  });

  it("offline: keep the edit, queue it; several edits replay in order and the last wins", async () => {
    await openViews(run, "t1");
    run.goOffline();
    expect(await optimisticTaskUpdate(run.ctx, "t1a", { title: "Book a train" })).toBe(true);
    expect(await optimisticTaskUpdate(run.ctx, "t1a", { title: "Book the 9:10" })).toBe(true);
    expect(shownIn(run, "t1a", "t1").subtree?.title).toBe("Book the 9:10");
    expect(run.outbox.pendingCount()).toBe(2);
    expect(toastTexts()).toEqual([]);

    const restarted = await run.restart();
    expect(findNode(restarted.client.getQueryData<TaskNode[]>(treeKey)!, "t1a")?.title).toBe(
      "Book the 9:10",
    );
    run.goOnline();
    const tried = patches().length;
    await restarted.outbox.drainOutbox();
    expect(
      patches()
        .slice(tried)
        .map((c) => c.body),
    ).toEqual([{ title: "Book a train" }, { title: "Book the 9:10" }]);
    expect(run.service.tasks.get("t1a")!.title).toBe("Book the 9:10");
  });

  it.each([
    { message: "Title is too long", caller: "Couldn't rename.", shown: "Title is too long" },
    { message: "", caller: "Couldn't rename.", shown: "Couldn't rename." },
    { message: "", caller: undefined, shown: UPDATE_FALLBACK },
  ])(
    "a 500 restores the exact entries of every view and toasts $shown",
    async ({ message, caller, shown }) => {
      await openViews(run, "t1");
      const before = viewEntries(run, "t1");
      run.service.rejectWrites(500, message);
      const answer = optimisticTaskUpdate(run.ctx, "t1", { title: "x".repeat(300) }, caller);
      const shownMeanwhile = shownIn(run, "t1", "t1");
      expect(
        [shownMeanwhile.tree, shownMeanwhile.subtree, shownMeanwhile.board].map((t) => t?.title),
      ).toEqual(Array(3).fill("x".repeat(300)));
      expect(await answer).toBe(false);
      const after = viewEntries(run, "t1");
      expect(after).toStrictEqual(before);
      // Untouched rows kept their identity through the patch and the restore.
      expect((after.tree as TaskNode[])[1]).toBe((before.tree as TaskNode[])[1]);
      expect(toastTexts()).toEqual([`error: ${shown}`]);
      expect(run.outbox.pendingCount()).toBe(0);
    },
  );
});
