// Small records for the filter tests.

import type { ListNode } from "../../../protocol";

export function listNode(
  id: string,
  extra: Partial<ListNode> = {},
  children: ListNode[] = [],
): ListNode {
  return {
    id,
    name: id.toUpperCase(),
    parentListId: null,
    children,
    isFolder: false,
    workspaceId: null,
    color: null,
    icon: null,
    access: "owner",
    shared: false,
    sharedBy: null,
    openTaskCount: 0,
    isProject: false,
    projectStatus: "active",
    outcome: "",
    goalId: null,
    moveCompletedToStatus: false,
    notifyTaskAdded: false,
    notifyTaskCompleted: false,
    defaultView: null,
    ...extra,
  };
}

/** An instant `days` from today's local date at the given local hour. */
export function localDay(days: number, hour = 12, minute = 0): string {
  const now = new Date();
  return new Date(
    now.getFullYear(),
    now.getMonth(),
    now.getDate() + days,
    hour,
    minute,
  ).toISOString();
}
