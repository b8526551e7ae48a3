import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ApiError, type Board, type Task, type TaskNode } from "../../../protocol";
import { getToasts } from "../../ports/testing";
import { queries } from "../../query/catalogue";
import { qk } from "../../query/keys";
import { isImageUploading } from "../stores/uploading";
import { setupRun, type Run } from "../testing/harness";
import { statusRecord, taskRecord } from "../../../protocol/testing/records";
import { LIST, boardKey, findNode, openViews, treeKey } from "../testing/views";
import { IMAGE_UPLOAD_FALLBACK } from "./backgroundUpload";
import { optimisticAddSubtask, optimisticCreateCard, optimisticCreateTask } from "./create";

const LAST = Number.MAX_SAFE_INTEGER;
const ganttKey = qk.ganttTree(LIST, "list");
const otherListKey = qk.taskTree("l2", "list", false, false);
const flaggedKey = qk.filterTasks("flagged");
const emptyNestedKey = qk.taskTree(LIST, "nested", false, false);

let run: Run;

beforeEach(() => {
  run = setupRun(
    [
      taskRecord({ id: "t1" }),
      taskRecord({ id: "t1a", parentTaskId: "t1" }),
      taskRecord({ id: "t1a1", parentTaskId: "t1a" }),
      taskRecord({ id: "t2", position: 1, statusId: "s1" }),
      taskRecord({ id: "o1", listId: "l2" }),
    ],
    { statuses: [statusRecord({ id: "s1", name: "Doing" })] },
  );
});
afterEach(() => run.close());

const toastTexts = () => getToasts().map((t) => `${t.kind}: ${t.message}`);
const posts = () => run.service.calls.filter((c) => c.method === "POST");
const ids = (tasks: readonly { id: string }[] | undefined) => tasks?.map((t) => t.id);
const image = (name: string) => new File(["png-bytes"], name, { type: "image/png" });

function deferred() {
  let resolve = () => {};
  let reject: (error: unknown) => void = () => {};
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function openListViews() {
  await openViews(run, "t1");
  await run.open(queries.ganttTree(LIST, "list"));
  await run.open(queries.taskTree("l2", "list", false, false));
  await run.open(queries.filterTasks("flagged"));
  run.client.getQueryCache().build(run.client, { queryKey: emptyNestedKey });
}

describe("creating a task", () => {
  it("appends the row to its list's trees and the capturing filter, then hands back the service's record", async () => {
    await openListViews();
    const otherList = run.data(otherListKey);
    const pending = optimisticCreateTask(
      run.ctx,
      { title: "Buy milk", listId: LIST, isNextAction: true },
      undefined,
      "flagged",
    );
    const row = run.data<TaskNode[]>(treeKey).at(-1)!;
    expect(row).toMatchObject({ title: "Buy milk", position: LAST, children: [] });
    expect(run.data<TaskNode[]>(ganttKey).at(-1)!.id).toBe(row.id);
    expect(run.data<Task[]>(flaggedKey).at(-1)!.id).toBe(row.id);
    expect(run.data(otherListKey)).toBe(otherList);
    expect(run.data(emptyNestedKey)).toBeUndefined();
    expect(run.sounds).toEqual(["create"]);

    const created = await pending;
    expect(posts().map((c) => c.body)).toEqual([
      { title: "Buy milk", listId: LIST, isNextAction: true, id: row.id },
    ]);
    expect(created).toMatchObject({ id: row.id, createdAt: "2026-05-01T12:00:00.000Z" });
    expect(run.data<TaskNode[]>(treeKey).at(-1)).toMatchObject({ id: row.id, position: 2 });
    expect(run.attachFiles).not.toHaveBeenCalled();
    expect(toastTexts()).toEqual([]);
  });

  it("uploads staged images in the background after the create, marking the task meanwhile", async () => {
    await openViews(run, "t1");
    const upload = deferred();
    run.attachFiles.mockImplementation(() => upload.promise);
    const files = [image("a.png"), image("b.png")];
    const created = await optimisticCreateTask(run.ctx, { title: "Photo", listId: LIST }, files);
    expect(run.attachFiles).toHaveBeenCalledWith(created.id, files);
    expect(isImageUploading(created.id)).toBe(true);
    upload.resolve();
    await expect.poll(() => isImageUploading(created.id)).toBe(false);
    expect(toastTexts()).toEqual([]);
  });

  it.each([
    { error: new Error("Image too large"), shown: "Image too large" },
    { error: new ApiError(500, "ERROR", ""), shown: IMAGE_UPLOAD_FALLBACK },
  ])(
    "an image that can't be attached toasts $shown and the task stays",
    async ({ error, shown }) => {
      await openViews(run, "t1");
      run.attachFiles.mockRejectedValue(error);
      const created = await optimisticCreateTask(run.ctx, { title: "Photo", listId: LIST }, [
        image("a.png"),
      ]);
      await expect.poll(() => isImageUploading(created.id)).toBe(false);
      expect(toastTexts()).toEqual([`error: ${shown}`]);
      expect(run.service.tasks.has(created.id)).toBe(true);
    },
  );

  it("offline: keeps the row, queues the create, drops staged images and survives a restart", async () => {
    await openListViews();
    run.goOffline();
    const created = await optimisticCreateTask(run.ctx, { title: "Offline idea", listId: LIST }, [
      image("a.png"),
    ]);
    expect(created).toMatchObject({ title: "Offline idea", position: LAST, listId: LIST });
    expect(run.data<TaskNode[]>(treeKey).at(-1)!.id).toBe(created.id);
    expect(run.outbox.pendingCount()).toBe(1);
    expect(run.attachFiles).not.toHaveBeenCalled();

    const restarted = await run.restart();
    expect(ids(restarted.client.getQueryData<TaskNode[]>(ganttKey))).toContain(created.id);
    run.goOnline();
    await restarted.outbox.drainOutbox();
    expect(posts().at(-1)!.body).toEqual({ title: "Offline idea", listId: LIST, id: created.id });
    expect(run.service.tasks.get(created.id)!.title).toBe("Offline idea");
  });

  it("a 400 removes the row from every entry and hands the error to the caller", async () => {
    await openListViews();
    const before = {
      tree: run.data(treeKey),
      gantt: run.data(ganttKey),
      flagged: run.data(flaggedKey),
    };
    run.service.rejectWrites(400, "Title is required");
    const pending = optimisticCreateTask(run.ctx, { title: " ", listId: LIST }, [], "flagged");
    expect(run.data<TaskNode[]>(treeKey)).toHaveLength(3);
    await expect(pending).rejects.toMatchObject({ status: 400, message: "Title is required" });
    expect({
      tree: run.data(treeKey),
      gantt: run.data(ganttKey),
      flagged: run.data(flaggedKey),
    }).toStrictEqual(before);
    expect(toastTexts()).toEqual([]);
    expect(run.outbox.pendingCount()).toBe(0);
  });
});

describe("adding a subtask", () => {
  it("appears under a parent three levels deep, in every tree, and is counted", async () => {
    await openViews(run, "t1");
    const tree = run.data<TaskNode[]>(treeKey);
    const pending = optimisticAddSubtask(run.ctx, "t1a1", "Pack charger");
    const patched = run.data<TaskNode[]>(treeKey);
    const parent = findNode(patched, "t1a1")!;
    expect(parent.subtaskCount).toBe(1);
    expect(parent.children).toMatchObject([{ title: "Pack charger", parentTaskId: "t1a1" }]);
    expect(patched[1]).toBe(tree[1]);
    expect(findNode([run.data<TaskNode>(qk.subtree("t1"))], "t1a1")!.children).toHaveLength(1);
    expect(run.sounds).toEqual(["create"]);

    const created = await pending;
    const childId = parent.children[0].id;
    expect(posts().map((c) => [c.path, c.body])).toEqual([
      ["/api/tasks/t1a1/subtasks", { title: "Pack charger", id: childId }],
    ]);
    expect(created).toMatchObject({ id: childId, parentTaskId: "t1a1" });
    expect(findNode(run.data<TaskNode[]>(treeKey), "t1a1")).toMatchObject({
      subtaskCount: 1,
      children: [{ id: childId, createdAt: "2026-05-01T12:00:00.000Z" }],
    });
  });

  it("offline: a parent created a moment earlier is created first on replay", async () => {
    await openViews(run, "t1");
    run.goOffline();
    const parent = await optimisticCreateTask(run.ctx, { title: "Trip", listId: LIST });
    const child = await optimisticAddSubtask(run.ctx, parent.id, "Tickets", [image("t.png")]);
    expect(child).toMatchObject({ parentTaskId: parent.id, position: LAST });
    expect(findNode(run.data<TaskNode[]>(treeKey), parent.id)!.children).toMatchObject([
      { id: child.id },
    ]);
    expect(run.attachFiles).not.toHaveBeenCalled();

    const restarted = await run.restart();
    expect(restarted.outbox.pendingCount()).toBe(2);
    run.goOnline();
    const tried = posts().length;
    await restarted.outbox.drainOutbox();
    expect(
      posts()
        .slice(tried)
        .map((c) => c.path),
    ).toEqual(["/api/tasks", `/api/tasks/${parent.id}/subtasks`]);
    expect(run.service.tasks.get(child.id)!.parentTaskId).toBe(parent.id);
  });

  it("a failure takes the child back out and uncounts it", async () => {
    await openViews(run, "t1");
    const before = { tree: run.data(treeKey), subtree: run.data(qk.subtree("t1")) };
    run.service.rejectWrites(403, "Read-only list");
    await expect(optimisticAddSubtask(run.ctx, "t1a", "Nope")).rejects.toMatchObject({
      status: 403,
    });
    expect({ tree: run.data(treeKey), subtree: run.data(qk.subtree("t1")) }).toStrictEqual(before);
  });
});

describe("creating a board card", () => {
  const column = (id: string) => run.data<Board>(boardKey).columns.find((c) => c.key === id)!;

  it("adds the card to its column and the board's tasks, then reconciles", async () => {
    await openViews(run, "t1");
    const pending = optimisticCreateCard(run.ctx, boardKey, "status:s1", {
      title: "Card",
      listId: LIST,
      statusId: "s1",
    });
    const cardId = column("status:s1").taskIds.at(-1)!;
    expect(column("status:s1").taskIds).toEqual(["t2", cardId]);
    expect(run.data<Board>(boardKey).tasks.at(-1)).toMatchObject({ id: cardId, title: "Card" });
    await pending;
    expect(posts().map((c) => c.body)).toEqual([
      { title: "Card", listId: LIST, statusId: "s1", id: cardId },
    ]);
    expect(column("status:s1").taskIds).toEqual(["t2", cardId]);
    expect(run.data<Board>(boardKey).tasks.at(-1)).toMatchObject({ id: cardId, position: 2 });
  });

  it("offline: the card stays, is queued and survives a restart", async () => {
    await openViews(run, "t1");
    run.goOffline();
    await optimisticCreateCard(run.ctx, boardKey, "none", { title: "Later", listId: LIST });
    const cardId = column("none").taskIds.at(-1)!;
    expect(run.outbox.pendingCount()).toBe(1);
    const restarted = await run.restart();
    expect(restarted.client.getQueryData<Board>(boardKey)!.columns[0].taskIds).toContain(cardId);
  });

  it("a failure takes the card back out and fails to the caller", async () => {
    await openViews(run, "t1");
    const before = run.data(boardKey);
    run.service.rejectWrites(400, "Bad status");
    await expect(
      optimisticCreateCard(run.ctx, boardKey, "status:s1", { title: "x", listId: LIST }),
    ).rejects.toBeInstanceOf(ApiError);
    expect(run.data(boardKey)).toStrictEqual(before);
  });
});
