import { describe, expect, test } from "vitest";
import { describeInTimeZones } from "../../../tasks/testing/timeZones";
import { node, status } from "../../../viewKit/testing/records";
import {
  dateBucket,
  dateSections,
  effectiveGrouping,
  groupRoots,
  prioritySections,
} from "./sections";
import { statusGroupSections } from "./sections";

const at = (y: number, m: number, d: number, h = 12, min = 0) =>
  new Date(y, m - 1, d, h, min).toISOString();

describeInTimeZones("dateBucket", () => {
  // Wednesday 15 July 2026, 10:00 local.
  const now = () => new Date(2026, 6, 15, 10, 0);
  test.each([
    ["no date", null, "none"],
    ["yesterday 23:59", [2026, 7, 14, 23, 59], "overdue"],
    ["today 00:00", [2026, 7, 15, 0, 0], "today"],
    ["today 08:00 (passed)", [2026, 7, 15, 8, 0], "today"],
    ["today 23:59", [2026, 7, 15, 23, 59], "today"],
    ["tomorrow 00:00", [2026, 7, 16, 0, 0], "tomorrow"],
    ["in 2 days", [2026, 7, 17, 9, 0], "week"],
    ["in 6 days", [2026, 7, 21, 23, 59], "week"],
    ["in 7 days", [2026, 7, 22, 0, 0], "later"],
    ["next year", [2027, 1, 1, 12, 0], "later"],
  ] as const)("%s", (_name, parts, expected) => {
    const due = parts
      ? at(...(parts as unknown as [number, number, number, number, number]))
      : null;
    expect(dateBucket(due, now())).toBe(expected);
  });

  test("only non-empty sections, in order", () => {
    const roots = [
      node("later", { dueAt: at(2026, 8, 30) }),
      node("over", { dueAt: at(2026, 7, 14) }),
      node("none"),
      node("over2", { dueAt: at(2026, 6, 1) }),
    ];
    const sections = dateSections(roots, now());
    expect(sections.map((s) => [s.key, s.name, s.tasks.map((t) => t.id)])).toEqual([
      ["overdue", "Overdue", ["over", "over2"]],
      ["later", "Later", ["later"]],
      ["none", "No date", ["none"]],
    ]);
    expect(sections.every((s) => !s.keepEmpty)).toBe(true);
  });
});

describe("prioritySections", () => {
  test("High, Medium, Low, No priority; odd values count as none; empty ones left out", () => {
    const roots = [
      node("a", { priority: 1 }),
      node("b", { priority: 3 }),
      node("c", { priority: 7 as never }),
      node("d", { priority: 1 }),
      node("e", { priority: 0 }),
    ];
    expect(prioritySections(roots).map((s) => [s.key, s.name, s.tasks.map((t) => t.id)])).toEqual([
      ["pri-3", "High", ["b"]],
      ["pri-1", "Low", ["a", "d"]],
      ["pri-0", "No priority", ["c", "e"]],
    ]);
  });
});

describe("statusGroupSections", () => {
  const globalTodo = status("g-todo", { name: "To Do", position: 0, canonicalKey: "todo" });
  const globalDone = status("g-done", { name: "Done", position: 2, canonicalKey: "done" });
  const ownDoing = status("l1-doing", { name: "Doing", listId: "l1", position: 1 });
  const otherTodo = status("l2-todo", { name: "to do ", listId: "l2", position: 0 });
  const otherReview = status("l2-review", { name: "Review", listId: "l2", position: 3 });

  test("a single list uses its board in order; empty statuses stay as drop targets", () => {
    const roots = [node("a", { statusId: "g-done" })];
    const sections = statusGroupSections(roots, [globalTodo, globalDone], {
      kind: "list",
      listId: "l1",
    });
    expect(sections.map((s) => [s.name, s.keepEmpty, s.tasks.length])).toEqual([
      ["To Do", true, 0],
      ["Done", true, 1],
    ]);
    expect(sections[0].statusId).toBe("g-todo");
  });

  test("a list with statuses of its own shows exactly those, then other groups, then No status", () => {
    const roots = [
      node("a", { statusId: "g-done" }),
      node("b", { statusId: "l1-doing" }),
      node("c", { statusId: "missing" }),
      node("d"),
    ];
    const sections = statusGroupSections(roots, [globalTodo, globalDone, ownDoing], {
      kind: "list",
      listId: "l1",
    });
    expect(sections.map((s) => [s.key, s.name, s.tasks.map((t) => t.id)])).toEqual([
      [expect.any(String), "Doing", ["b"]],
      ["done", "Done", ["a"]],
      ["none", "No status", ["c", "d"]],
    ]);
    expect(sections[2].keepEmpty).toBe(false);
  });

  test("nested scope unifies same-named statuses of different lists", () => {
    const roots = [
      node("a", { statusId: "g-todo" }),
      node("b", { statusId: "l2-todo", listId: "l2" }),
      node("c", { statusId: "l2-review", listId: "l2" }),
    ];
    const sections = statusGroupSections(roots, [globalTodo, globalDone, otherTodo, otherReview], {
      kind: "unified",
    });
    expect(sections.map((s) => [s.name, s.tasks.map((t) => t.id)])).toEqual([
      ["To Do", ["a", "b"]],
      ["Done", []],
      ["Review", ["c"]],
    ]);
  });
});

describe("groupRoots and effectiveGrouping", () => {
  test("an empty tree is never grouped", () => {
    expect(
      groupRoots({
        roots: [],
        groupBy: "status",
        statuses: [],
        statusScope: { kind: "unified" },
        now: new Date(),
      }),
    ).toBeNull();
  });

  test("no grouping gives no sections", () => {
    expect(
      groupRoots({
        roots: [node("a")],
        groupBy: "none",
        statuses: [],
        statusScope: { kind: "unified" },
        now: new Date(),
      }),
    ).toBeNull();
  });

  test.each([
    ["none", false, true, "none"],
    ["none", true, true, "status"],
    ["none", true, false, "none"],
    ["date", true, true, "date"],
    ["priority", false, false, "priority"],
  ] as const)("%s, narrow %s, status shown %s → %s", (groupBy, narrow, shown, expected) => {
    expect(effectiveGrouping(groupBy, narrow, shown)).toBe(expected);
  });
});
