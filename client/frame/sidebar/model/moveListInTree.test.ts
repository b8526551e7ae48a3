import { describe, expect, it } from "vitest";
import type { ListNode } from "../../../protocol";
import { moveListInTree } from "./moveListInTree";
import type { DropZone } from "./dropZone";
import { findNode } from "./tree";
import { deepFreeze, folder, node, shape } from "./testing/listNodes";

function sample(): ListNode[] {
  return deepFreeze([
    node("a"),
    folder("f", [node("f1"), folder("g", [node("g1")]), node("f2")]),
    node("b"),
    node("c"),
  ]);
}

describe("moveListInTree", () => {
  it.each<[string, string, DropZone, string]>([
    ["a", "c", "after", "f(f1,g(g1),f2),b,c,a"],
    ["a", "c", "before", "f(f1,g(g1),f2),b,a,c"],
    ["c", "a", "before", "c,a,f(f1,g(g1),f2),b"],
    ["b", "f", "into", "a,f(f1,g(g1),f2,b),c"],
    ["b", "g", "into", "a,f(f1,g(g1,b),f2),c"],
    ["g1", "a", "after", "a,g1,f(f1,g,f2),b,c"],
    ["f1", "f2", "after", "a,f(g(g1),f2,f1),b,c"],
    ["f2", "f1", "before", "a,f(f2,f1,g(g1)),b,c"],
    ["g", "b", "before", "a,f(f1,f2),g(g1),b,c"],
    ["a", "b", "into", "f(f1,g(g1),f2),b(a),c"],
  ])("%s → %s %s", (dragged, target, zone, expected) => {
    const moved = moveListInTree(sample(), dragged, target, zone);
    expect(moved && shape(moved)).toBe(expected);
  });

  it.each<[string, string, string | null]>([
    ["into", "f", "f"],
    ["before", "g1", "g"],
    ["after", "b", null],
  ])("%s %s sets the parent to %s", (zone, target, parent) => {
    const moved = moveListInTree(sample(), "a", target, zone as DropZone);
    expect(findNode(moved ?? [], "a")?.parentListId).toBe(parent);
  });

  it.each<[string, string, DropZone]>([
    ["missing", "a", "after"],
    ["a", "missing", "into"],
    ["a", "a", "before"],
    ["f", "g1", "into"],
    ["f", "g", "after"],
  ])("gives none for %s → %s %s", (dragged, target, zone) => {
    expect(moveListInTree(sample(), dragged, target, zone)).toBeNull();
  });

  it("never changes its input and shares untouched subtrees", () => {
    const roots = sample();
    const before = JSON.stringify(roots);
    const moved = moveListInTree(roots, "c", "a", "after");
    expect(JSON.stringify(roots)).toBe(before);
    expect(moved).not.toBe(roots);
    // The folder was not touched by moving a top-level list: same object.
    expect(moved?.find((n) => n.id === "f")).toBe(roots[1]);
  });

  it("copies the folders on the changed path", () => {
    const roots = sample();
    const moved = moveListInTree(roots, "g1", "f1", "before");
    const f = moved?.find((n) => n.id === "f");
    expect(f).not.toBe(roots[1]);
    expect(shape(moved ?? [])).toBe("a,f(g1,f1,g,f2),b,c");
    expect(moved?.[0]).toBe(roots[0]);
  });
});
