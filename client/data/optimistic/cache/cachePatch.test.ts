import { afterEach, describe, expect, it } from "vitest";
import type { Board, Task, TaskNode } from "../../../protocol";
import { qk } from "../../query/keys";
import { setupRun, type Run } from "../testing/harness";
import { taskRecord } from "../../../protocol/testing/records";
import { addCard, removeCard, removeFromBoard } from "./board";
import { appendChild, patchForest, removeChild, removeFromForest } from "./forest";
import {
  patchTaskCaches,
  removeTaskFromCaches,
  restoreTaskViews,
  snapshotTaskViews,
} from "./taskCaches";

const n = (id: string, children: TaskNode[] = [], more: Partial<TaskNode> = {}): TaskNode => ({
  ...taskRecord({ id }),
  subtaskCount: children.length,
  ...more,
  children,
});

/** a ─ a1 ─ a11 ─ a111 ; b ─ b1 ; c */
function forest(): TaskNode[] {
  return [n("a", [n("a1", [n("a11", [n("a111")])])]), n("b", [n("b1")]), n("c")];
}

function board(): Board {
  const tasks = ["a", "b", "c"].map((id) => taskRecord({ id }));
  return {
    tasks,
    columns: [
      { key: "none", label: "No status", isCompleted: false, taskIds: ["a", "b"] },
      { key: "s1", label: "Doing", isCompleted: false, taskIds: ["c"] },
    ],
    swimlanes: [{ key: "lane", label: "Lane", cells: { none: ["a"], s1: ["c"] } }],
  };
}

describe("forest edits copy only the path to the change", () => {
  it("patches a node three levels down, keeping every other subtree", () => {
    const before = forest();
    const after = patchForest(before, "a111", { title: "Deep" });
    expect(after[0].children[0].children[0].children[0].title).toBe("Deep");
    expect(after).not.toBe(before);
    expect(after[0]).not.toBe(before[0]);
    expect(after[0].children[0].children[0]).not.toBe(before[0].children[0].children[0]);
    expect(after[1]).toBe(before[1]);
    expect(after[2]).toBe(before[2]);
  });

  it.each([
    ["patch", (f: TaskNode[]) => patchForest(f, "zz", { title: "x" })],
    ["remove", (f: TaskNode[]) => removeFromForest(f, "zz")],
    ["append child", (f: TaskNode[]) => appendChild(f, "zz", n("new"))],
    ["remove child", (f: TaskNode[]) => removeChild(f, "a", "zz")],
  ])("%s of an unknown id returns the forest itself", (_name, edit) => {
    const before = forest();
    expect(edit(before)).toBe(before);
  });

  it("removes a task at any depth with its subtasks", () => {
    const before = forest();
    const after = removeFromForest(before, "a1");
    expect(after[0].children).toEqual([]);
    expect(after[1]).toBe(before[1]);
    expect(removeFromForest(before, "b").map((t) => t.id)).toEqual(["a", "c"]);
  });

  it("appends a child and counts it; removing it uncounts, never below 0", () => {
    const before = forest();
    const added = appendChild(before, "a11", n("new"));
    const parent = added[0].children[0].children[0];
    expect(parent.children.map((c) => c.id)).toEqual(["a111", "new"]);
    expect(parent.subtaskCount).toBe(2);
    const removed = removeChild(added, "a11", "new");
    expect(removed[0].children[0].children[0].subtaskCount).toBe(1);
    const zero = removeChild([n("p", [n("k")], { subtaskCount: 0 })], "p", "k");
    expect(zero[0].subtaskCount).toBe(0);
  });
});

describe("board edits", () => {
  it("removes a task from its record, every column and every swimlane cell", () => {
    const before = board();
    const after = removeFromBoard(before, "a");
    expect(after.tasks.map((t) => t.id)).toEqual(["b", "c"]);
    expect(after.columns[0].taskIds).toEqual(["b"]);
    expect(after.columns[1]).toBe(before.columns[1]);
    expect(after.swimlanes![0].cells).toEqual({ none: [], s1: ["c"] });
    expect(after.tasks[0]).toBe(before.tasks[1]);
  });

  it("adds a card at the end of one column and takes it back out", () => {
    const before = board();
    const card = taskRecord({ id: "new" });
    const added = addCard(before, "s1", card);
    expect(added.columns[1].taskIds).toEqual(["c", "new"]);
    expect(added.columns[0]).toBe(before.columns[0]);
    expect(added.tasks.at(-1)).toBe(card);
    expect(removeCard(added, "s1", "new")).toEqual(before);
    expect(removeCard(before, "s1", "new")).toBe(before);
  });
});

describe("the cached entries of a task", () => {
  let run: Run;
  afterEach(() => run.close());

  const treeKey = qk.taskTree("l1", "list", false, false);
  const ganttKey = qk.ganttTree("l1", "list");
  const subtreeKey = qk.subtree("a1");
  const boardKey = qk.board("list", "l1", "status");
  const filterKey = qk.filterTasks("today");
  const fullKey = qk.goalLinkedTasks();

  function seed() {
    run = setupRun();
    const tree = forest();
    run.client.setQueryData(treeKey, tree);
    run.client.setQueryData(ganttKey, forest());
    run.client.setQueryData(subtreeKey, tree[0].children[0]);
    run.client.setQueryData(boardKey, board());
    run.client.setQueryData(filterKey, [taskRecord({ id: "a" })]);
    run.client.setQueryData(
      fullKey,
      ["a", "a1", "b", "c"].map((id) => taskRecord({ id, parentTaskId: id === "a1" ? "a" : null })),
    );
    return tree;
  }

  it("a patch reaches every subtree, list tree, board, filter list and full list", () => {
    const tree = seed();
    patchTaskCaches(run.client, "a11", { title: "Renamed" });
    patchTaskCaches(run.client, "a", { priority: 3 });
    const patched = run.data<TaskNode[]>(treeKey);
    expect(patched[0].children[0].children[0].title).toBe("Renamed");
    expect(patched[0].priority).toBe(3);
    expect(patched[1]).toBe(tree[1]);
    expect(run.data<TaskNode[]>(ganttKey)[0].children[0].children[0].title).toBe("Renamed");
    expect(run.data<TaskNode>(subtreeKey).children[0].title).toBe("Renamed");
    expect(run.data<Board>(boardKey).tasks[0].priority).toBe(3);
    expect(run.data<Task[]>(filterKey)[0].priority).toBe(3);
    expect(run.data<Task[]>(fullKey)[0].priority).toBe(3);
    patchTaskCaches(run.client, "c", { listId: "l2" });
    expect(run.data<Task[]>(fullKey)[3].listId).toBe("l2");
  });

  it("an entry waiting for its refetch still waits for it after a patch", async () => {
    seed();
    await run.client.invalidateQueries({ queryKey: fullKey, refetchType: "none" });
    patchTaskCaches(run.client, "c", { listId: "l2" });
    expect(run.data<Task[]>(fullKey)[3].listId).toBe("l2");
    expect(run.client.getQueryState(fullKey)?.isInvalidated).toBe(true);
    // An entry that was fresh stays fresh.
    expect(run.client.getQueryState(treeKey)?.isInvalidated).toBe(false);
  });

  it("a patch of a task no entry shows leaves every entry untouched", () => {
    seed();
    const before = snapshotTaskViews(run.client);
    const ages = before.entries.map((e) => run.client.getQueryState(e.key)!.dataUpdatedAt);
    patchTaskCaches(run.client, "nobody", { title: "x" });
    expect(snapshotTaskViews(run.client)).toEqual(before);
    expect(before.entries.map((e) => run.client.getQueryState(e.key)!.dataUpdatedAt)).toEqual(ages);
  });

  it("removing a task for good clears trees, boards and subtree children", () => {
    seed();
    removeTaskFromCaches(run.client, "a11");
    removeTaskFromCaches(run.client, "b");
    expect(run.data<TaskNode[]>(treeKey).map((t) => t.id)).toEqual(["a", "c"]);
    expect(run.data<TaskNode[]>(treeKey)[0].children[0].children).toEqual([]);
    expect(run.data<TaskNode>(subtreeKey).children).toEqual([]);
    const b = run.data<Board>(boardKey);
    expect(b.tasks.map((t) => t.id)).toEqual(["a", "c"]);
    expect(b.columns[0].taskIds).toEqual(["a"]);
    removeTaskFromCaches(run.client, "a");
    expect(run.data<Task[]>(fullKey).map((t) => t.id)).toEqual(["c"]);
  });

  it("a snapshot writes back exactly the data it saw", () => {
    seed();
    const snapshot = snapshotTaskViews(run.client);
    const saw = new Map(snapshot.entries.map((e) => [JSON.stringify(e.key), e.data]));
    patchTaskCaches(run.client, "a", { title: "Changed" });
    removeTaskFromCaches(run.client, "c");
    restoreTaskViews(run.client, snapshot);
    for (const [key, data] of saw) expect(run.data(JSON.parse(key))).toStrictEqual(data);
  });
});
