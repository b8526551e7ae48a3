// What the sidebar reads, all through the query cache: the lists tree, the archived tree, the
// workspaces, the dashboard's counts and the unread notifications. Counts are selected out of
// their records, so the sidebar redraws only when a number it shows changes.

import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { queries } from "../../../data";
import type { ListNode, Workspace } from "../../../protocol";
import { useSetting } from "../../../services/settings";
import { countsOf, unreadCount, type NavCounts } from "../model/navigation";
import { findInbox, personalWorkspace, spansWorkspaces, visibleRoots } from "../model/workspaces";

const NO_LISTS: ListNode[] = [];
const NO_WORKSPACES: Workspace[] = [];

/** The dashboard counts for the current hidden workspaces (null until the record is known). */
export function useNavCounts(): NavCounts | null {
  const hidden = useSetting("hiddenWorkspaceIds");
  // Selected results are structurally shared: equal counts keep their identity.
  const { data } = useQuery({ ...queries.dashboard(hidden), select: countsOf });
  return data ?? null;
}

export function useUnreadNotifications(): number {
  const { data } = useQuery({ ...queries.notifications(), select: unreadCount });
  return data ?? 0;
}

export interface SidebarLists {
  /** The whole tree as the service sent it (hidden workspaces and the Inbox included). */
  all: ListNode[];
  /** Whether the tree has been read at least once (from the snapshot or the service). */
  loaded: boolean;
  /** The top-level lists shown in the tree: visible roots without the Inbox. */
  roots: ListNode[];
  inbox: ListNode | null;
  workspaces: Workspace[];
  personalId: string | null;
  /** Rows carry their workspace's icon (the visible roots span several workspaces). */
  tagWorkspaces: boolean;
  hiddenWorkspaceIds: string[];
}

export function useSidebarLists(): SidebarLists {
  const lists = useQuery(queries.lists());
  const workspacesQuery = useQuery(queries.workspaces());
  const hidden = useSetting("hiddenWorkspaceIds");
  const all = lists.data ?? NO_LISTS;
  const workspaces = workspacesQuery.data ?? NO_WORKSPACES;

  return useMemo(() => {
    const personalId = personalWorkspace(workspaces)?.id ?? null;
    const visible = visibleRoots(all, hidden, personalId);
    const inbox = findInbox(visible);
    return {
      all,
      loaded: lists.data !== undefined,
      roots: inbox ? visible.filter((root) => root !== inbox) : visible,
      inbox,
      workspaces,
      personalId,
      tagWorkspaces: spansWorkspaces(visible, personalId),
      hiddenWorkspaceIds: hidden,
    };
  }, [all, lists.data, workspaces, hidden]);
}

export function useArchivedLists(): ListNode[] {
  return useQuery(queries.archivedLists()).data ?? NO_LISTS;
}
