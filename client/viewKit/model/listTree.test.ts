import { describe, expect, test } from "vitest";
import type { Workspace } from "../../protocol";
import { workspaceRecord } from "../../protocol/testing/records";
import { list } from "../testing/records";
import { addTargets, findList, indentedName, listNames, workspaceOfList } from "./listTree";

const tree = [
  list("inbox", { name: "Inbox" }),
  list("f", {
    name: "Folder",
    isFolder: true,
    workspaceId: "w2",
    children: [
      list("work", {
        name: "Work",
        children: [list("sub", { name: "Sub" }), list("f2", { name: "Inner", isFolder: true })],
      }),
      list("home", { name: "Home", workspaceId: "w3" }),
    ],
  }),
  list("empty", { name: "Empty", isFolder: true }),
];

test("findList finds a list at any depth", () => {
  expect(findList(tree, "sub")?.name).toBe("Sub");
  expect(findList(tree, "nope")).toBeNull();
  expect(findList(undefined, "sub")).toBeNull();
});

describe("addTargets", () => {
  test.each([
    ["a plain list", "inbox", [["inbox", 0]]],
    [
      "a list with nested lists",
      "work",
      [
        ["work", 0],
        ["sub", 1],
      ],
    ],
    [
      "a folder: its lists only",
      "f",
      [
        ["work", 1],
        ["sub", 2],
        ["home", 1],
      ],
    ],
    ["an empty folder: none", "empty", []],
  ])("%s", (_name, id, expected) => {
    expect(addTargets(findList(tree, id)).map((t) => [t.id, t.depth])).toEqual(expected);
  });

  test("no list, no targets", () => {
    expect(addTargets(null)).toEqual([]);
  });
});

test("indentedName indents two spaces per level", () => {
  expect(indentedName("Sub", 2)).toBe("\u00a0\u00a0\u00a0\u00a0Sub");
  expect(indentedName("Top", 0)).toBe("Top");
});

test("listNames maps every list", () => {
  expect(listNames(tree).get("sub")).toBe("Sub");
  expect(listNames(tree).size).toBe(7);
});

test.each([undefined, null])("listNames indexes nothing without a tree (%s)", (none) => {
  expect(listNames(none).size).toBe(0);
});

describe("workspaceOfList", () => {
  const ws = (id: string, fields: Partial<Workspace> = {}): Workspace =>
    workspaceRecord({ id, ...fields });
  const workspaces = [ws("w1", { isPersonal: true }), ws("w2", { memberCount: 2 }), ws("w3")];
  test.each([
    ["a list without one: personal", "inbox", "w1"],
    ["inherited from the folder", "sub", "w2"],
    ["its own", "home", "w3"],
  ])("%s", (_name, id, expected) => {
    expect(workspaceOfList(tree, id, workspaces)?.id).toBe(expected);
  });
  test("unknown workspaces", () => {
    expect(workspaceOfList(tree, "sub", undefined)).toBeNull();
  });
});
