import { describe, expect, it } from "vitest";
import {
  archivedMessage,
  deleteArchivedMessage,
  deleteListMessage,
  displayNameOf,
  folderNameFor,
  initialOf,
  sharedHint,
} from "./texts";
import { renameTo, rowMenu } from "./rowMenu";

describe("displayNameOf", () => {
  it.each([
    [{ displayName: "Ada Lovelace", email: "ada@example.com" }, "Ada Lovelace"],
    [{ displayName: null, email: "ada.l@example.com" }, "ada.l"],
    [{ displayName: "  ", email: "grace@example.com" }, "grace"],
    [{ displayName: null, email: "@example.com" }, "You"],
    [{ displayName: null, email: "" }, "You"],
  ])("%j → %s", (user, name) => {
    expect(displayNameOf(user)).toBe(name);
  });

  it.each([
    ["ada", "A"],
    ["émile", "É"],
    ["😀 smile", "😀"],
    ["", "?"],
  ])("initial of %s is %s", (name, initial) => {
    expect(initialOf(name)).toBe(initial);
  });
});

describe("sharedHint", () => {
  it.each([
    [{ access: "owner", sharedBy: null }, "Shared with others"],
    [{ access: "write", sharedBy: "Ada" }, "Shared by Ada · can edit"],
    [{ access: "read", sharedBy: "Ada" }, "Shared by Ada · view only"],
    [{ access: "read", sharedBy: null }, "Shared by someone · view only"],
  ] as const)("%j → %s", (list, text) => {
    expect(sharedHint(list)).toBe(text);
  });
});

it("quotes list names in the messages", () => {
  expect(archivedMessage("Work")).toBe('Archived "Work"');
  expect(deleteListMessage("Work")).toBe('Delete list "Work" and everything inside it?');
  expect(deleteArchivedMessage("Old")).toBe(
    'Permanently delete archived list "Old" and everything inside it? This cannot be undone.',
  );
  expect(folderNameFor("Work", "Home")).toBe("Work & Home");
});

describe("rowMenu", () => {
  const actions = (access: "owner" | "write" | "read", index: number, count: number) =>
    rowMenu({ access }, index > 0, index < count - 1).map((e) =>
      e.disabled ? `(${e.action})` : e.action,
    );

  it.each([
    [
      "owner, first of three",
      "owner",
      0,
      3,
      ["(move-up)", "move-down", "rename", "new-sublist", "archive", "delete"],
    ],
    [
      "owner, middle",
      "owner",
      1,
      3,
      ["move-up", "move-down", "rename", "new-sublist", "archive", "delete"],
    ],
    [
      "owner, last",
      "owner",
      2,
      3,
      ["move-up", "(move-down)", "rename", "new-sublist", "archive", "delete"],
    ],
    [
      "owner, only child",
      "owner",
      0,
      1,
      ["(move-up)", "(move-down)", "rename", "new-sublist", "archive", "delete"],
    ],
    ["shared with write access", "write", 0, 3, ["rename", "new-sublist"]],
    ["shared read-only", "read", 0, 3, []],
  ] as const)("%s", (_, access, index, count, expected) => {
    expect(actions(access, index, count)).toEqual(expected);
  });
});

describe("renameTo", () => {
  it.each([
    ["Work", "  Deep work ", "Deep work"],
    ["Work", "Work", null],
    ["Work", "  Work  ", null],
    ["Work", "   ", null],
    ["Work", "", null],
  ])("%s renamed to %j commits %j", (current, typed, expected) => {
    expect(renameTo(current, typed)).toBe(expected);
  });
});
