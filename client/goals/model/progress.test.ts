import { describe, expect, it } from "vitest";
import type { Task } from "../../protocol";
import { goalRecord, keyResultRecord } from "../../protocol/testing/goalRecords";
import { listRecord, taskRecord } from "../../protocol/testing/records";
import {
  goalProgress,
  liveGoal,
  metricProgress,
  shareProgress,
  tasksById,
  type LiveTasks,
} from "./progress";

describe("the progress rules the service also uses", () => {
  it.each([
    [0, 100, 50, 50],
    [0, 100, 150, 100],
    [0, 100, -5, 0],
    [100, 300, 150, 25],
    [10, 0, 5, 50],
    [5, 5, 5, 100],
    [5, 5, 4, 0],
    [0, 8, 1, 13],
    [0, 100, 33.4, 33],
  ])("metric %d → %d at %d is %d", (start, target, current, expected) => {
    expect(metricProgress(start, target, current)).toBe(expected);
  });

  it("shares and means round half up and never divide by zero", () => {
    expect([
      shareProgress(0, 0),
      shareProgress(1, 3),
      shareProgress(2, 3),
      shareProgress(1, 8),
    ]).toEqual([0, 33, 67, 13]);
    expect([goalProgress([]), goalProgress([25, 0, 0]), goalProgress([1, 2])]).toEqual([0, 8, 2]);
  });
});

describe("a goal as the device shows it now", () => {
  const lists = [
    listRecord({ id: "home", isFolder: true, children: [listRecord({ id: "garden" })] }),
    listRecord({ id: "work" }),
  ];
  const tasks: Task[] = [
    taskRecord({ id: "a", listId: "garden" }),
    taskRecord({ id: "b", listId: "garden", completedAt: "2026-04-02T10:00:00.000Z" }),
    taskRecord({ id: "b1", listId: "garden", parentTaskId: "b" }),
    taskRecord({ id: "w", listId: "work" }),
  ];
  const goal = goalRecord({
    id: "g",
    keyResults: [
      keyResultRecord({ id: "m", kind: "metric", currentValue: 30, progress: 0 }),
      keyResultRecord({
        id: "t",
        kind: "task",
        linkedTaskIds: ["w", "x"],
        linkedTasks: [
          { id: "w", title: "W", done: false },
          { id: "x", title: "X", done: true },
        ],
        progress: 50,
      }),
      keyResultRecord({
        id: "l",
        kind: "list",
        linkedListId: "home",
        listCompleted: 1,
        listTotal: 3,
        progress: 33,
      }),
    ],
  });
  const live = (over: Partial<LiveTasks> = {}): LiveTasks => ({
    tasks,
    tasksCurrent: false,
    lists,
    done: (_id, serverDone) => serverDone,
    pendingDelete: () => false,
    ...over,
  });
  const shown = (l: LiveTasks) => liveGoal(goal, l, tasksById(l.tasks));
  const progressOf = (g: ReturnType<typeof shown>) => g.keyResults.map((kr) => kr.progress);

  it("agrees with the service when nothing is in flight", () => {
    const g = shown(live());
    // The metric is recomputed from its value; the folder counts its nested list's tasks.
    expect(progressOf(g)).toEqual([30, 50, 33]);
    expect(g.keyResults[2]).toMatchObject({ listCompleted: 1, listTotal: 3 });
    expect(g.progress).toBe(38);
  });

  it("follows completions in flight and pending deletes", () => {
    const g = shown(
      live({
        done: (id, serverDone) => (id === "w" || id === "a" ? true : serverDone),
        pendingDelete: (id) => id === "b1",
      }),
    );
    expect(progressOf(g)).toEqual([30, 100, 100]);
    expect(g.keyResults[1].linkedTasks.map((t) => t.done)).toEqual([true, true]);
    expect(g.keyResults[2]).toMatchObject({ listCompleted: 2, listTotal: 2 });
  });

  it("follows a task moved into the list", () => {
    const moved = tasks.map((t) => (t.id === "w" ? { ...t, listId: "garden" } : t));
    expect(shown(live({ tasks: moved })).keyResults[2]).toMatchObject({ listTotal: 4 });
  });

  it("drops a tracked task the current task list no longer has, but not from an older list", () => {
    expect(shown(live({ tasksCurrent: true })).keyResults[1].linkedTaskIds).toEqual(["w"]);
    expect(shown(live({ tasksCurrent: false })).keyResults[1].linkedTaskIds).toEqual(["w", "x"]);
  });

  it("keeps the service's counts while the tasks or lists are not loaded", () => {
    const g = shown(live({ tasks: undefined, lists: undefined }));
    expect(progressOf(g)).toEqual([30, 50, 33]);
  });
});
