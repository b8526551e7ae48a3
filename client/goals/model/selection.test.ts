import { describe, expect, it } from "vitest";
import { goalRecord, keyResultRecord } from "../../protocol/testing/goalRecords";
import { listRecord, taskRecord } from "../../protocol/testing/records";
import { tasksById, type LiveTasks } from "./progress";
import { deepLink, goalsOfTab, resolveSelection } from "./selection";
import { isPastDue, trackedRows } from "./trackedTasks";

const goals = [
  goalRecord({ id: "a" }),
  goalRecord({ id: "b" }),
  goalRecord({ id: "z", isArchived: true }),
];

describe("the shown goal", () => {
  it.each([
    ["keeps a selection in the tab", "active", "b", false, "b"],
    ["takes the tab's first goal without one", "active", null, false, "a"],
    ["drops a selection from the other tab", "archived", "b", false, "z"],
    ["drops an unknown selection", "active", "gone", false, "a"],
    ["shows none while creating", "active", null, true, null],
    ["keeps a valid selection while creating", "active", "b", true, "b"],
  ] as const)("%s", (_name, tab, selected, creating, expected) => {
    expect(resolveSelection(goals, tab, selected, creating)).toBe(expected);
  });

  it("an empty tab shows nothing", () => {
    expect(resolveSelection(goals.slice(0, 2), "archived", null, false)).toBeNull();
    expect(goalsOfTab(goals, "archived").map((g) => g.id)).toEqual(["z"]);
  });

  it("a deep link shows a known goal in its tab and drops an unknown one", () => {
    expect(deepLink(goals, "z")).toEqual({ kind: "show", id: "z", tab: "archived" });
    expect(deepLink(goals, "a")).toEqual({ kind: "show", id: "a", tab: "active" });
    expect(deepLink(goals, "nope")).toEqual({ kind: "unknown" });
  });
});

describe("a key result's tracked rows", () => {
  const tasks = [
    taskRecord({ id: "late", listId: "l", dueAt: "2026-05-01T10:00:00.000Z" }),
    taskRecord({ id: "undated", listId: "l" }),
    taskRecord({ id: "soon", listId: "l", dueAt: "2026-05-30T10:00:00.000Z" }),
    taskRecord({ id: "done", listId: "l", completedAt: "2026-05-02T10:00:00.000Z" }),
    ...Array.from({ length: 7 }, (_, i) => taskRecord({ id: `more${i}`, listId: "l" })),
  ];
  const live: LiveTasks = {
    tasks,
    tasksCurrent: true,
    lists: [listRecord({ id: "l" })],
    done: (_id, serverDone) => serverDone,
    pendingDelete: () => false,
  };
  const byId = tasksById(tasks);

  it("lists open tasks first, undated first, then by due time; at most eight", () => {
    const kr = keyResultRecord({ id: "k", kind: "list", linkedListId: "l" });
    const { rows, more } = trackedRows(kr, live, byId);
    expect(rows.map((r) => r.id).slice(0, 3)).toEqual(["undated", "more0", "more1"]);
    expect(rows).toHaveLength(8);
    expect(more).toBe(3);
    const all = trackedRows(kr, { ...live, tasks: tasks.slice(0, 4) }, byId).rows;
    expect(all.map((r) => r.id)).toEqual(["undated", "late", "soon", "done"]);
    expect(isPastDue(all[1], Date.parse("2026-05-10T00:00:00.000Z"))).toBe(true);
    expect(isPastDue(all[3], Date.parse("2026-05-10T00:00:00.000Z"))).toBe(false);
  });

  it("a task key result shows its linked tasks with their due dates; a removed list shows none", () => {
    const kr = keyResultRecord({
      id: "k",
      kind: "task",
      linkedTasks: [
        { id: "soon", title: "Soon", done: false },
        { id: "late", title: "Late", done: true },
      ],
    });
    expect(trackedRows(kr, live, byId).rows).toEqual([
      { id: "soon", title: "Soon", done: false, dueAt: "2026-05-30T10:00:00.000Z" },
      { id: "late", title: "Late", done: true, dueAt: "2026-05-01T10:00:00.000Z" },
    ]);
    const removed = keyResultRecord({ id: "r", kind: "list", linkedListId: null });
    expect(trackedRows(removed, live, byId)).toEqual({ rows: [], more: 0 });
  });
});
