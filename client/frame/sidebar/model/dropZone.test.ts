import { describe, expect, it } from "vitest";
import type { ListNode } from "../../../protocol";
import { dropZoneAt, isFolderRow, planListDrop, type DropPlan, type DropZone } from "./dropZone";
import { folder, node } from "./testing/listNodes";

describe("dropZoneAt", () => {
  // A row 40 px tall: a plain list has 16-px bands, a folder row 10-px bands.
  it.each<[number, boolean, DropZone]>([
    [0, false, "before"],
    [15.9, false, "before"],
    [16, false, "into"],
    [23.9, false, "into"],
    [24, false, "after"],
    [39, false, "after"],
    [0, true, "before"],
    [9.9, true, "before"],
    [10, true, "into"],
    [16, true, "into"],
    [29.9, true, "into"],
    [30, true, "after"],
  ])("offset %f (folder %s) → %s", (offset, folderRow, zone) => {
    expect(dropZoneAt(offset, 40, folderRow)).toBe(zone);
  });

  it.each([
    [node("a"), false],
    [folder("f"), true],
    [node("p", [node("c")]), true],
  ])("%o is a folder row: %s", (row, expected) => {
    expect(isFolderRow(row)).toBe(expected);
  });
});

function tree(): ListNode[] {
  return [
    node("a"),
    node("b"),
    node("c"),
    folder("f", [node("f1"), folder("g", [node("g1")])]),
    node("shared", [], { access: "write" }),
    node("viewonly", [], { access: "read" }),
    folder("rofolder", [], { access: "read" }),
  ];
}

describe("planListDrop", () => {
  it.each<[string, string, string, DropZone, DropPlan]>([
    ["first of three after the third", "a", "c", "after", move("a", null, 2)],
    ["first before the third", "a", "c", "before", move("a", null, 1)],
    ["third before the first", "c", "a", "before", move("c", null, 0)],
    ["third after the first", "c", "a", "after", move("c", null, 1)],
    ["next to itself", "b", "a", "after", move("b", null, 1)],
    ["top-level into a folder", "a", "f", "into", move("a", "f")],
    ["into a nested folder", "a", "g", "into", move("a", "g")],
    ["beside a nested list", "a", "g1", "before", move("a", "g", 0)],
    ["out of a folder after it", "f1", "f", "after", move("f1", null, 4)],
    ["within a folder", "f1", "g", "after", move("f1", "f", 1)],
    [
      "into a plain list",
      "a",
      "b",
      "into",
      { kind: "folder-prompt", draggedId: "a", targetId: "b" },
    ],
    ["beside a writable shared list", "a", "shared", "before", move("a", null, 3)],
    ["into a writable shared list", "a", "shared", "into", prompt("a", "shared")],
  ])("%s", (_, dragged, target, zone, plan) => {
    expect(planListDrop(tree(), dragged, target, zone)).toEqual(plan);
  });

  it.each<[string, string, string, DropZone]>([
    ["on itself", "a", "a", "into"],
    ["a list the user does not own", "shared", "a", "before"],
    ["onto a read-only list", "a", "viewonly", "after"],
    ["into a read-only folder", "a", "rofolder", "into"],
    ["a folder into its own sub-folder", "f", "g", "into"],
    ["a folder beside its own child", "f", "f1", "after"],
    ["into the folder it is already in", "f1", "f", "into"],
    ["a missing list", "zz", "a", "after"],
    ["onto a missing list", "a", "zz", "after"],
  ])("does nothing when dropping %s", (_, dragged, target, zone) => {
    expect(planListDrop(tree(), dragged, target, zone)).toEqual({ kind: "none" });
  });
});

function move(draggedId: string, parentListId: string | null, position?: number): DropPlan {
  return position === undefined
    ? { kind: "move", draggedId, parentListId }
    : { kind: "move", draggedId, parentListId, position };
}

function prompt(draggedId: string, targetId: string): DropPlan {
  return { kind: "folder-prompt", draggedId, targetId };
}
