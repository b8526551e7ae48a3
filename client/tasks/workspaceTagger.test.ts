import { describe, expect, it } from "vitest";
import {
  listWorkspaceMap,
  makeWorkspaceTagger,
  type WorkspaceLike,
  type WorkspaceListNode,
} from "./workspaceTagger";

const list = (
  id: string,
  workspaceId: string | null,
  children: WorkspaceListNode[] = [],
): WorkspaceListNode => ({ id, workspaceId, children });

const ws = (
  id: string,
  isPersonal = false,
  role: WorkspaceLike["role"] = "owner",
): WorkspaceLike => ({
  id,
  isPersonal,
  role,
});

const lists = [
  list("legacy", null, [list("legacy-child", null)]),
  list("team-root", "team", [list("team-child", null, [list("team-grandchild", null)])]),
  list("club", "club"),
  list("mine", "me"),
];
const workspaces = [ws("shared-personal", true, "member"), ws("me", true), ws("team"), ws("club")];

describe("listWorkspaceMap", () => {
  it("passes a root's workspace down to its sub-lists", () => {
    expect(Object.fromEntries(listWorkspaceMap(lists))).toEqual({
      legacy: null,
      "legacy-child": null,
      "team-root": "team",
      "team-child": "team",
      "team-grandchild": "team",
      club: "club",
      mine: "me",
    });
  });
});

describe("makeWorkspaceTagger", () => {
  it("tags when the tasks span two workspaces; legacy lists and no list are Personal", () => {
    const tagger = makeWorkspaceTagger(lists, workspaces, ["legacy", "team-grandchild"]);
    expect(tagger).not.toBeNull();
    expect(tagger!("legacy-child")?.id).toBe("me");
    expect(tagger!(null)?.id).toBe("me");
    expect(tagger!("not-a-list")?.id).toBe("me");
    expect(tagger!("team-child")?.id).toBe("team");
  });

  it.each<[string, WorkspaceListNode[] | null, WorkspaceLike[] | null, (string | null)[]]>([
    ["three workspaces, all tasks in one", lists, workspaces, ["team-root", "team-child"]],
    ["personal lists only, legacy and own", lists, workspaces, ["legacy", "mine", null]],
    ["lists not loaded", null, workspaces, ["legacy", "club"]],
    ["workspaces not loaded", lists, null, ["legacy", "club"]],
    ["only one workspace", lists, [ws("me", true)], ["legacy", "club"]],
    ["no tasks", lists, workspaces, []],
  ])("no tags: %s", (_case, l, w, ids) => {
    expect(makeWorkspaceTagger(l, w, ids)).toBeNull();
  });
});
