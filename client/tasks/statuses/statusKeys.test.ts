import { describe, expect, it } from "vitest";
import {
  boardStatusesFor,
  makeStatusKeyer,
  unifiedStatusesFor,
  unifyStatuses,
  type StatusLike,
} from "./statusKeys";
import { statusSections } from "./statusSections";

function status(
  id: string,
  name: string,
  listId: string | null,
  position: number,
  canonicalKey: string | null = null,
): StatusLike {
  return { id, name, listId, position, canonicalKey };
}

const names = (list: StatusLike[]) => list.map((s) => `${s.id}:${s.name}@${s.position}`);

describe("makeStatusKeyer", () => {
  const all = [
    status("a", " To Do ", "L1", 0),
    status("b", "to do", "L2", 0, "todo"),
    status("c", "TO DO", "L3", 0, "todo-other"),
    status("d", "Doing", "L1", 1),
  ];
  const keyer = makeStatusKeyer(all);

  it.each([
    ["own canonical key wins", "c", "todo-other"],
    ["a name joins the first keyed status of that name", "a", "todo"],
    ["a keyed status keeps its key", "b", "todo"],
    ["no key anywhere gives the name key", "d", "name:doing"],
  ])("%s", (_case, id, expected) => {
    expect(keyer(all.find((s) => s.id === id)!)).toBe(expected);
  });

  it("treats an empty canonical key as none", () => {
    const k = makeStatusKeyer([status("x", "Done", null, 0, "")]);
    expect(k(status("x", "Done", null, 0, ""))).toBe("name:done");
  });
});

describe("unifyStatuses", () => {
  it("keeps the first of each key by position and lets a keyed later one stand in", () => {
    const set = [
      status("late-keyed", "To Do", "L2", 5, "todo"),
      status("first", "to do", "L1", 1),
      status("done", "Done", null, 3),
      status("later-keyed", "To Do", "L3", 7, "todo"),
    ];
    expect(names(unifyStatuses(set, makeStatusKeyer(set)))).toEqual([
      "late-keyed:To Do@1",
      "done:Done@3",
    ]);
  });

  it("does not change its input", () => {
    const set = [status("b", "B", null, 2), status("a", "A", null, 1)];
    unifyStatuses(set, makeStatusKeyer(set));
    expect(set.map((s) => s.id)).toEqual(["b", "a"]);
  });
});

describe("boardStatusesFor", () => {
  const globals = [status("g-todo", "To Do", null, 0), status("g-done", "Done", null, 2)];

  it("a list with its own statuses uses exactly those", () => {
    const all = [...globals, status("l-doing", "Doing", "L1", 1)];
    expect(boardStatusesFor(all, "L1").map((s) => s.id)).toEqual(["l-doing"]);
  });

  it.each([
    ["a list without statuses", "L9"],
    ["no list at all", null],
  ])("%s gets the global statuses", (_case, listId) => {
    const all = [...globals, status("l-doing", "Doing", "L1", 1)];
    expect(boardStatusesFor(all, listId).map((s) => s.id)).toEqual(["g-todo", "g-done"]);
  });

  it("unifies duplicates within the chosen set", () => {
    const all = [status("x", "To Do", "L1", 0), status("y", "to do ", "L1", 1, "todo")];
    expect(names(boardStatusesFor(all, "L1"))).toEqual(["y:to do @0"]);
  });
});

describe("unifiedStatusesFor", () => {
  it("gives one To Do section for two lists that each own one", () => {
    const all = [
      status("l1-todo", "To Do", "L1", 0),
      status("l2-todo", "To Do", "L2", 0),
      status("l2-review", "Review", "L2", 1),
      status("g-done", "Done", null, 5),
    ];
    const out = unifiedStatusesFor(all, ["l1-todo", "l2-todo", null], makeStatusKeyer(all));
    expect(out.map((s) => s.id)).toEqual(["l1-todo", "g-done"]);
  });
});

describe("statusSections", () => {
  const all = [
    status("g-todo", "To Do", null, 0, "todo"),
    status("g-done", "Done", null, 9, "done"),
    status("l1-todo", "to do", "L1", 0),
    status("l2-qa", "QA", "L2", 3),
  ];
  const t = (id: string, statusId: string | null) => ({ id, statusId });

  it("list scope: board sections (empty included), other groups, then no status", () => {
    const tasks = [
      t("1", "l2-qa"),
      t("2", "l1-todo"),
      t("3", "missing"),
      t("4", null),
      t("5", "g-todo"),
    ];
    const out = statusSections(tasks, all, { kind: "list", listId: null });
    expect(
      out.map((s) => [s.key, s.status?.id ?? null, s.tasks.map((x) => x.id).join(",")]),
    ).toEqual([
      ["todo", "g-todo", "2,5"],
      ["done", "g-done", ""],
      ["name:qa", "l2-qa", "1"],
      [null, null, "3,4"],
    ]);
  });

  it("unified scope: statuses used in view become sections", () => {
    const out = statusSections([t("1", "l2-qa")], all, { kind: "unified" });
    expect(out.map((s) => s.status?.id)).toEqual(["g-todo", "l2-qa", "g-done"]);
  });
});
