import { describe, expect, it } from "vitest";
import { findNode, flattenTree, isSelfOrDescendant, locate, patchNode } from "./tree";
import { node } from "./testing/listNodes";

const tree = [node("a", [node("a1"), node("a2", [node("a2x")])]), node("b")];

describe("locate", () => {
  it.each([
    ["a", null, 0, ["a", "b"]],
    ["b", null, 1, ["a", "b"]],
    ["a2", "a", 1, ["a1", "a2"]],
    ["a2x", "a2", 0, ["a2x"]],
  ])("%s sits under %s at %i", (id, parentId, index, siblings) => {
    const place = locate(tree, id);
    expect(place?.parentId).toBe(parentId);
    expect(place?.index).toBe(index);
    expect(place?.siblings.map((n) => n.id)).toEqual(siblings);
  });

  it("is null for a missing list", () => {
    expect(locate(tree, "zz")).toBeNull();
    expect(findNode(tree, "zz")).toBeNull();
  });
});

describe("isSelfOrDescendant", () => {
  it.each([
    ["a", "a", true],
    ["a", "a2x", true],
    ["a2", "a2x", true],
    ["a2", "a1", false],
    ["a2x", "a2", false],
    ["b", "a", false],
    ["missing", "a", false],
  ])("%s contains %s: %s", (ancestor, id, expected) => {
    expect(isSelfOrDescendant(tree, ancestor, id)).toBe(expected);
  });
});

it("flattens each node before its children", () => {
  expect(flattenTree(tree).map((n) => n.id)).toEqual(["a", "a1", "a2", "a2x", "b"]);
});

describe("patchNode", () => {
  it("changes one node and copies only its path", () => {
    const patched = patchNode(tree, "a2x", { id: "a2x", parentListId: "a2", children: [] });
    expect(patched[1]).toBe(tree[1]);
    expect(patched[0]).not.toBe(tree[0]);
    expect(patched[0].children[0]).toBe(tree[0].children[0]);
  });

  it("returns an equal copy when the node is missing", () => {
    const patched = patchNode(tree, "zz", {});
    expect(patched).toEqual(tree);
    expect(patched[0]).toBe(tree[0]);
  });
});
