import { describe, expect, it } from "vitest";
import { buildOptimisticTask, leafNode } from "./buildTask";

const NOW = new Date("2026-05-01T10:00:00.000Z");

describe("buildOptimisticTask", () => {
  it("fills every field of a task, then lays the caller's fields over them", () => {
    const task = buildOptimisticTask({ title: "Call Ann", listId: "l1", priority: 2 }, NOW);
    expect(task).toEqual({
      id: expect.any(String),
      title: "Call Ann",
      description: "",
      listId: "l1",
      parentTaskId: null,
      statusId: null,
      priority: 2,
      position: 9007199254740991,
      dueAt: null,
      startAt: null,
      completedAt: null,
      hideUntil: null,
      remindAt: null,
      contextTags: [],
      effort: null,
      isNextAction: false,
      recurrence: null,
      type: null,
      bestTime: null,
      assigneeId: null,
      createdAt: "2026-05-01T10:00:00.000Z",
      updatedAt: "2026-05-01T10:00:00.000Z",
      subtaskCount: 0,
    });
  });

  it("mints a new id each time, unless the caller brings one", () => {
    const a = buildOptimisticTask({ title: "x" }, NOW);
    const b = buildOptimisticTask({ title: "x" }, NOW);
    expect(a.id).not.toBe(b.id);
    expect(a.id.length).toBeGreaterThan(8);
    expect(buildOptimisticTask({ title: "x", id: "mine" }, NOW).id).toBe("mine");
  });

  it("makes a forest node without subtasks", () => {
    const task = buildOptimisticTask({ title: "x" }, NOW);
    expect(leafNode(task)).toEqual({ ...task, children: [] });
  });
});
