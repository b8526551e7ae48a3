import type { ListNode, Workspace } from "../protocol/records";

/** The list fields the tagger reads. */
export interface WorkspaceListNode extends Pick<ListNode, "id" | "workspaceId"> {
  children: readonly WorkspaceListNode[];
}

/** The workspace fields the tagger reads. */
export type WorkspaceLike = Pick<Workspace, "id" | "isPersonal" | "role">;

/** List id → workspace id, depth-first; a list without its own workspace takes its parent's. */
export function listWorkspaceMap(lists: readonly WorkspaceListNode[]): Map<string, string | null> {
  const map = new Map<string, string | null>();
  const walk = (nodes: readonly WorkspaceListNode[], inherited: string | null) => {
    for (const node of nodes) {
      const own = node.workspaceId ?? inherited;
      map.set(node.id, own);
      walk(node.children ?? [], own);
    }
  };
  walk(lists, null);
  return map;
}

/** Resolves a task's list id to the workspace its row is tagged with. */
export type WorkspaceResolver<W> = (listId: string | null | undefined) => W | undefined;

/**
 * A resolver from list id to workspace when the tasks in view span at least two workspaces;
 * otherwise null, so a single-workspace view shows no tags. Legacy lists (no workspace) and tasks
 * without a list belong to the Personal workspace: the first personal one the user owns.
 */
export function makeWorkspaceTagger<W extends WorkspaceLike>(
  lists: readonly WorkspaceListNode[] | null | undefined,
  workspaces: readonly W[] | null | undefined,
  listIdsInView: Iterable<string | null | undefined>,
): WorkspaceResolver<W> | null {
  if (!lists || !workspaces || workspaces.length < 2) return null;
  const personal = workspaces.find((w) => w.isPersonal && w.role === "owner");
  const byId = new Map(workspaces.map((w) => [w.id, w]));
  const listMap = listWorkspaceMap(lists);

  const resolve: WorkspaceResolver<W> = (listId) => {
    const workspaceId = listId == null ? null : (listMap.get(listId) ?? null);
    return workspaceId == null ? personal : byId.get(workspaceId);
  };

  const seen = new Set<string>();
  for (const listId of listIdsInView) {
    const workspace = resolve(listId);
    if (!workspace) continue;
    seen.add(workspace.id);
    if (seen.size >= 2) return resolve;
  }
  return null;
}
