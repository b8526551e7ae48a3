import { describe, expect, it } from "vitest";
import type { Workspace } from "../../../protocol";
import {
  emptyTreeText,
  findInbox,
  newFolderWorkspaceId,
  newListWorkspaceId,
  personalWorkspace,
  resolveActiveWorkspace,
  spansWorkspaces,
  visibleRoots,
  workspaceInView,
} from "./workspaces";
import { workspaceRecord } from "../../../protocol/testing/records";
import { folder, node } from "./testing/listNodes";

function ws(id: string, overrides: Partial<Workspace> = {}): Workspace {
  return workspaceRecord({ id, ...overrides });
}

const personal = ws("me", { isPersonal: true });
const team = ws("team");
const joined = ws("joined", { role: "member", isPersonal: true });

describe("visibleRoots", () => {
  const roots = [
    node("legacy"),
    node("mine", [], { workspaceId: "me" }),
    node("work", [], { workspaceId: "team" }),
  ];
  it.each<[string[], string[]]>([
    [[], ["legacy", "mine", "work"]],
    [["team"], ["legacy", "mine"]],
    [["me"], ["work"]],
    [["me", "team"], []],
    [["other"], ["legacy", "mine", "work"]],
  ])("hiding %j shows %j", (hidden, shown) => {
    expect(visibleRoots(roots, hidden, "me").map((r) => r.id)).toEqual(shown);
  });

  it("keeps a list without a workspace while the personal one is unknown", () => {
    expect(visibleRoots(roots, ["team"], null).map((r) => r.id)).toEqual(["legacy", "mine"]);
  });
});

describe("findInbox", () => {
  it.each([
    ["the plain owned list named inbox", [node("a"), node("x", [], { name: "  InBox " })], "x"],
    ["the first of two", [node("1", [], { name: "inbox" }), node("2", [], { name: "Inbox" })], "1"],
    ["none when it is a folder", [folder("x", [], { name: "Inbox" })], null],
    ["none when it has children", [node("x", [node("c")], { name: "Inbox" })], null],
    ["none when shared with the user", [node("x", [], { name: "Inbox", access: "write" })], null],
    ["none for another name", [node("x", [], { name: "Inboxes" })], null],
    [
      "the next one when the first is not plain",
      [folder("f", [], { name: "inbox" }), node("y", [], { name: "inbox" })],
      "y",
    ],
  ])("%s", (_, roots, expected) => {
    expect(findInbox(roots)?.id ?? null).toBe(expected);
  });

  it("is gone when its workspace is hidden", () => {
    const roots = [
      node("x", [], { name: "Inbox", workspaceId: "me" }),
      node("w", [], { workspaceId: "team" }),
    ];
    expect(findInbox(visibleRoots(roots, ["me"], "me"))).toBeNull();
  });
});

describe("workspaces", () => {
  it("finds the personal workspace the user owns", () => {
    expect(personalWorkspace([joined, team, personal])).toBe(personal);
    expect(personalWorkspace([joined, team])).toBeNull();
  });

  it.each<[string[], string | null]>([
    [[], null],
    [["team", "joined"], "me"],
    [["me", "joined"], "team"],
    [["me", "team", "joined"], null],
  ])("hiding %j puts %s in view", (hidden, expected) => {
    expect(workspaceInView([personal, team, joined], hidden)?.id ?? null).toBe(expected);
  });

  it.each<[string | null, string | null]>([
    ["team", "team"],
    ["gone", "me"],
    [null, "me"],
  ])("active %s resolves to %s", (active, expected) => {
    expect(resolveActiveWorkspace([joined, personal, team], active)?.id ?? null).toBe(expected);
  });

  it("falls back to the first workspace, else none", () => {
    expect(resolveActiveWorkspace([joined, team], null)?.id).toBe("joined");
    expect(resolveActiveWorkspace([], "x")).toBeNull();
  });

  it.each<[string[], string | null, string | undefined]>([
    [["team", "joined"], "team", "me"],
    [[], "team", "team"],
    [[], null, "me"],
  ])("a new list with %j hidden and %s active goes to %s", (hidden, active, expected) => {
    expect(newListWorkspaceId([personal, team, joined], hidden, active)).toBe(expected);
  });

  it("a folder goes to the workspace in view, else the target's own, else none", () => {
    const roots = [node("t", [node("inner")], { workspaceId: "team" }), node("legacy")];
    const all = [personal, team];
    expect(newFolderWorkspaceId(roots, "inner", all, ["team"])).toBe("me");
    expect(newFolderWorkspaceId(roots, "inner", all, [])).toBe("team");
    expect(newFolderWorkspaceId(roots, "legacy", all, [])).toBeUndefined();
  });

  it.each([
    [[{ workspaceId: null }, { workspaceId: "me" }], false],
    [[{ workspaceId: "me" }, { workspaceId: "team" }], true],
    [[], false],
  ])("roots %j span workspaces: %s", (roots, expected) => {
    expect(spansWorkspaces(roots, "me")).toBe(expected);
  });
});

describe("emptyTreeText", () => {
  it.each([
    [[], null, "No lists yet — add one above."],
    [[{ id: "inbox" }], "inbox", "No lists yet — add one above."],
    [[{ id: "inbox" }, { id: "hidden" }], "inbox", "No lists in the ticked workspaces."],
    [[{ id: "inbox" }], null, "No lists in the ticked workspaces."],
  ])("%j with inbox %s", (roots, inbox, text) => {
    expect(emptyTreeText(roots, inbox)).toBe(text);
  });
});
