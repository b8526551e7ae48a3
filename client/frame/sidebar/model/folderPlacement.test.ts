import { expect, it } from "vitest";
import { folderPlacement } from "./folderPlacement";
import { folder, node } from "./testing/listNodes";

const roots = [node("a"), node("b"), node("c"), folder("f", [node("f1"), node("f2")])];

it.each([
  ["a onto c: c's place once a has left", "a", "c", { parentListId: null, position: 1 }],
  ["c onto a", "c", "a", { parentListId: null, position: 0 }],
  ["b onto c", "b", "c", { parentListId: null, position: 1 }],
  ["a top-level list onto f2", "a", "f2", { parentListId: "f", position: 1 }],
  ["f2 onto f1", "f2", "f1", { parentListId: "f", position: 0 }],
  ["f1 onto c", "f1", "c", { parentListId: null, position: 2 }],
  ["a missing target", "a", "zz", null],
  ["a missing list", "zz", "a", null],
])("%s", (_, dragged, target, expected) => {
  expect(folderPlacement(roots, dragged, target)).toEqual(expected);
});
