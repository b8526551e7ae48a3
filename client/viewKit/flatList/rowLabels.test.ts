import { describe, expect, it } from "vitest";
import type { ListNode } from "../../protocol";
import { listNames } from "../model/listTree";
import { listBadgeFor, spansSeveralLists } from "./rowLabels";

const tree = [
  { id: "a", name: "Alpha", children: [{ id: "a1", name: "Alpha one", children: [] }] },
  { id: "b", name: "Beta", children: [] },
] as unknown as ListNode[];

describe("spansSeveralLists", () => {
  it.each([
    [[], false],
    [["a"], false],
    [["a", "a", "a"], false],
    [["a", null, "a"], false],
    [[null, null], false],
    [["a", "b"], true],
    [[null, "a", "a", "a1"], true],
  ])("%j → %s", (ids, expected) => {
    expect(spansSeveralLists(ids.map((listId) => ({ listId })))).toBe(expected);
  });
});

describe("listBadgeFor", () => {
  const names = listNames(tree);
  it.each([
    ["a", true, "Alpha"],
    ["a1", true, "Alpha one"],
    ["a", false, null],
    [null, true, null],
    ["gone", true, null],
  ])("list %s, shown %s → %s", (listId, show, expected) => {
    expect(listBadgeFor({ listId }, show, names)).toBe(expected);
  });
});
