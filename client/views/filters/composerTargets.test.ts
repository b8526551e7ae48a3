import { describe, expect, it } from "vitest";
import { chooseTarget, indentedTargetName, writableLists } from "./composerTargets";
import { listNode as node } from "../../viewKit/testing/listNodes";

const TREE = [
  node("inbox"),
  node("work", { isFolder: true }, [
    node("alpha", {}, [node("alpha-notes")]),
    node("shared-ro", { access: "read" }, [node("inside-ro", { access: "write" })]),
  ]),
  node("team", { access: "write" }),
];

describe("writableLists", () => {
  it("walks depth-first, skipping folders and read-only lists but not their children", () => {
    expect(writableLists(TREE).map((t) => [t.id, t.depth])).toEqual([
      ["inbox", 0],
      ["alpha", 1],
      ["alpha-notes", 2],
      ["inside-ro", 2],
      ["team", 0],
    ]);
  });

  it.each([[undefined], [null], [[]]])("offers nothing for %s", (tree) => {
    expect(writableLists(tree)).toEqual([]);
  });

  it("indents two blanks per level", () => {
    const names = writableLists(TREE).map(indentedTargetName);
    expect(names).toEqual([
      "INBOX",
      "\u00a0\u00a0ALPHA",
      "\u00a0\u00a0\u00a0\u00a0ALPHA-NOTES",
      "\u00a0\u00a0\u00a0\u00a0INSIDE-RO",
      "TEAM",
    ]);
  });
});

describe("chooseTarget", () => {
  const targets = writableLists(TREE);
  it.each([
    [null, "inbox"],
    ["team", "team"],
    ["shared-ro", "inbox"],
    ["gone", "inbox"],
  ])("picked %s files into %s", (picked, expected) => {
    expect(chooseTarget(targets, picked)?.id).toBe(expected);
  });

  it("has no target without writable lists", () => {
    expect(chooseTarget([], "team")).toBeUndefined();
  });
});
