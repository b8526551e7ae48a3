// Which top-level lists the sidebar shows: roots are filtered by workspace (the setting
// `hiddenWorkspaceIds`), the Inbox is lifted out into the navigation, and rows carry their
// workspace's icon when the visible lists span more than one workspace.

import type { ListNode, Workspace } from "../../../protocol";
import { listWorkspaceMap } from "../../../tasks";

type WorkspaceLike = Pick<Workspace, "id" | "isPersonal" | "role">;

/** The user's own personal workspace. */
export function personalWorkspace<W extends WorkspaceLike>(workspaces: readonly W[]): W | null {
  return workspaces.find((w) => w.isPersonal && w.role === "owner") ?? null;
}

/** A top-level list's workspace: its own, else the personal workspace (lists made before them). */
export function rootWorkspaceId(
  root: Pick<ListNode, "workspaceId">,
  personalId: string | null,
): string | null {
  return root.workspaceId ?? personalId;
}

/** The roots whose workspace is not hidden. */
export function visibleRoots<N extends Pick<ListNode, "workspaceId">>(
  roots: readonly N[],
  hiddenIds: readonly string[],
  personalId: string | null,
): N[] {
  if (hiddenIds.length === 0) return [...roots];
  const hidden = new Set(hiddenIds);
  return roots.filter((root) => {
    const id = rootWorkspaceId(root, personalId);
    return id === null || !hidden.has(id);
  });
}

/** The Inbox: the first visible root the user owns, a plain list without children named "inbox". */
export function findInbox<N extends Pick<ListNode, "name" | "access" | "isFolder" | "children">>(
  roots: readonly N[],
): N | null {
  return (
    roots.find(
      (root) =>
        root.access === "owner" &&
        !root.isFolder &&
        root.children.length === 0 &&
        root.name.trim().toLowerCase() === "inbox",
    ) ?? null
  );
}

/** Whether the visible roots belong to more than one workspace (rows then carry its icon). */
export function spansWorkspaces(
  roots: readonly Pick<ListNode, "workspaceId">[],
  personalId: string | null,
): boolean {
  const seen = new Set(roots.map((root) => rootWorkspaceId(root, personalId)));
  return seen.size > 1;
}

/** The workspace "in view": the only one not hidden, when exactly one is not hidden. */
export function workspaceInView<W extends WorkspaceLike>(
  workspaces: readonly W[],
  hiddenIds: readonly string[],
): W | null {
  const hidden = new Set(hiddenIds);
  const shown = workspaces.filter((w) => !hidden.has(w.id));
  return shown.length === 1 ? shown[0] : null;
}

/** Where new top-level lists go: the active workspace, else the personal one, else the first. */
export function resolveActiveWorkspace<W extends WorkspaceLike>(
  workspaces: readonly W[],
  activeId: string | null,
): W | null {
  return (
    workspaces.find((w) => w.id === activeId) ??
    personalWorkspace(workspaces) ??
    workspaces[0] ??
    null
  );
}

/** The workspace of a new top-level list: the one in view, else the active one. */
export function newListWorkspaceId(
  workspaces: readonly WorkspaceLike[],
  hiddenIds: readonly string[],
  activeId: string | null,
): string | undefined {
  return (
    workspaceInView(workspaces, hiddenIds)?.id ?? resolveActiveWorkspace(workspaces, activeId)?.id
  );
}

/**
 * The workspace of a folder made from two lists: the one in view, else the target's own
 * (inherited from its top-level list), else none (the service then uses the parent's).
 */
export function newFolderWorkspaceId(
  roots: readonly ListNode[],
  targetId: string,
  workspaces: readonly WorkspaceLike[],
  hiddenIds: readonly string[],
): string | undefined {
  const inView = workspaceInView(workspaces, hiddenIds);
  if (inView) return inView.id;
  return listWorkspaceMap(roots).get(targetId) ?? undefined;
}

/** What an empty tree says: whether the user has no lists besides the Inbox at all. */
export function emptyTreeText(allRoots: readonly { id: string }[], inboxId: string | null): string {
  const others = allRoots.filter((root) => root.id !== inboxId);
  return others.length === 0
    ? "No lists yet — add one above."
    : "No lists in the ticked workspaces.";
}
