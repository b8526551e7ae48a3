import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { TaskComment, TaskDependencies, TaskListMembership, TaskNode } from "../../protocol";
import { listRecord, taskRecord } from "../../protocol/testing/records";
import { getToasts } from "../ports/testing";
import { queries } from "../query/catalogue";
import { qk } from "../query/keys";
import { flushTaskEdits } from "../optimistic/ops/update";
import { setupRun, type Run } from "../optimistic/testing/harness";
import { findNode, openViews, treeKey } from "../optimistic/testing/views";
import { postComment, deleteComment, POST_COMMENT_FAILED } from "./comments";
import { changedMemberships, changeTaskLists, REMOVE_LIST_FAILED } from "./memberships";
import { addDependency } from "./relations";

let run: Run;
const author = { id: "user-1", displayName: "Me", email: "me@example.com", avatarUrl: null };
const toastTexts = () => getToasts().map((t) => t.message);

beforeEach(() => {
  run = setupRun(
    [
      taskRecord({ id: "t1", title: "Plan", listId: "l1" }),
      taskRecord({ id: "t2", title: "Book", listId: "l1" }),
      taskRecord({ id: "t3", title: "Pack", listId: "l1" }),
    ],
    { lists: ["l1", "l2", "l3"].map((id) => listRecord({ id })) },
  );
});
afterEach(() => run.close());

describe("list memberships", () => {
  const three: TaskListMembership[] = ["l1", "l2", "l3"].map((listId, i) => ({
    listId,
    listName: listId,
    statusId: null,
    isPrimary: i === 0,
  }));

  it.each([
    ["removing the home list makes the next one home", { kind: "remove", listId: "l1" }, "l2*,l3"],
    ["removing another keeps the home", { kind: "remove", listId: "l2" }, "l1*,l3"],
    [
      "adding appends without a status",
      { kind: "add", listId: "l4", listName: "Four" },
      "l1*,l2,l3,l4",
    ],
    ["adding one it is in changes nothing", { kind: "add", listId: "l2" }, "l1*,l2,l3"],
  ] as const)("%s", (_why, change, expected) => {
    const shown = changedMemberships(three, change)
      .map((m) => `${m.listId}${m.isPrimary ? "*" : ""}`)
      .join(",");
    expect(shown).toBe(expected);
  });

  it("shows the change at once and ends with the service's answer, the same as shown", async () => {
    await run.open(queries.taskLists("t1"));
    await changeTaskLists(run.ctx, "t1", { kind: "add", listId: "l2" });
    await changeTaskLists(run.ctx, "t1", { kind: "add", listId: "l3" });
    const release = run.service.hold((c) => c.method === "DELETE");
    const removal = changeTaskLists(run.ctx, "t1", { kind: "remove", listId: "l1" });
    const shown = run.data<TaskListMembership[]>(qk.taskLists("t1"));
    release();
    expect(await removal).toBe(true);
    expect(run.data<TaskListMembership[]>(qk.taskLists("t1"))).toEqual(shown);
    expect(shown.map((m) => [m.listId, m.isPrimary])).toEqual([
      ["l2", true],
      ["l3", false],
    ]);
  });

  it("a refused change is taken back with its message", async () => {
    await run.open(queries.taskLists("t1"));
    const before = run.data<TaskListMembership[]>(qk.taskLists("t1"));
    run.service.rejectWrites(500);
    expect(
      await changeTaskLists(
        run.ctx,
        "t1",
        { kind: "remove", listId: "l1" },
        "Couldn't remove from l1.",
      ),
    ).toBe(false);
    expect(run.data(qk.taskLists("t1"))).toEqual(before);
    expect(toastTexts()).toEqual(["Couldn't remove from l1."]);
    expect(REMOVE_LIST_FAILED).toBe("Couldn't remove from the list.");
  });
});

describe("comments", () => {
  it("posting offline shows the comment, then takes it back and says so", async () => {
    await run.open(queries.taskComments("t1"));
    run.goOffline();
    const release = run.service.hold(() => true);
    const posting = postComment(run.ctx, "t1", { body: "  Hello  ", author });
    const shown = run.data<TaskComment[]>(qk.taskComments("t1"));
    expect(shown.map((c) => [c.body, c.id.startsWith("temp-comment-")])).toEqual([["Hello", true]]);
    release();
    expect(await posting).toBe(false);
    expect(run.data(qk.taskComments("t1"))).toEqual([]);
    expect(toastTexts()).toEqual([POST_COMMENT_FAILED]);
  });

  it("deleting a top-level comment takes its replies out at once", async () => {
    await run.open(queries.taskComments("t1"));
    await postComment(run.ctx, "t1", { body: "Question", author });
    const [question] = run.data<TaskComment[]>(qk.taskComments("t1"));
    await postComment(run.ctx, "t1", { body: "Answer", parentId: question.id, author });
    await postComment(run.ctx, "t1", { body: "Other", author });
    const release = run.service.hold((c) => c.method === "DELETE");
    const deleting = deleteComment(run.ctx, "t1", question.id);
    expect(run.data<TaskComment[]>(qk.taskComments("t1")).map((c) => c.body)).toEqual(["Other"]);
    release();
    expect(await deleting).toBe(true);
    expect(run.data<TaskComment[]>(qk.taskComments("t1")).map((c) => c.body)).toEqual(["Other"]);
  });

  it("a blank comment sends nothing", async () => {
    expect(await postComment(run.ctx, "t1", { body: "   ", author })).toBe(false);
    expect(run.service.writes()).toEqual([]);
  });
});

describe("dependencies", () => {
  it("a loop of three is refused with the service's message; the other tasks' entries refresh", async () => {
    const other = await run.open<TaskDependencies>(queries.dependencies("t2"));
    expect(other.dependents).toEqual([]);
    expect(await addDependency(run.ctx, "t1", "t2")).toBe(true);
    await expect
      .poll(() => run.data<TaskDependencies>(qk.dependencies("t2")).dependents.map((d) => d.id))
      .toEqual(["t1"]);
    expect(await addDependency(run.ctx, "t2", "t3")).toBe(true);
    expect(await addDependency(run.ctx, "t3", "t1")).toBe(false);
    expect(toastTexts()).toEqual([
      '"Plan" already waits on this task, so this task can\'t wait on it.',
    ]);
  });
});

describe("the close flush", () => {
  it("offline, the edits stand and wait in the outbox; a refused one goes back silently", async () => {
    await openViews(run, "t1");
    run.goOffline();
    expect(await flushTaskEdits(run.ctx, "t1", { title: "Plan it", description: "notes" })).toBe(
      true,
    );
    expect(findNode(run.data<TaskNode[]>(treeKey), "t1")?.title).toBe("Plan it");
    expect(run.outbox.pendingCount()).toBe(1);

    run.goOnline();
    await run.outbox.drainOutbox();
    run.service.rejectWrites(400, "No.");
    expect(await flushTaskEdits(run.ctx, "t2", { title: "Book it" })).toBe(false);
    expect(findNode(run.data<TaskNode[]>(treeKey), "t2")?.title).toBe("Book");
    expect(toastTexts()).toEqual([]);
  });
});
