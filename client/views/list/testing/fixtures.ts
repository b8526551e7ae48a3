// Small records for the list view's tests.

import type { ListNode, Status, TaskNode } from "../../../protocol";

let clock = 0;

/** A task node with sensible defaults; later tasks are modified later. */
export function node(id: string, fields: Partial<TaskNode> = {}): TaskNode {
  clock += 1;
  const stamp = new Date(Date.UTC(2026, 0, 1, 0, 0, clock)).toISOString();
  return {
    id,
    title: `Task ${id}`,
    description: "",
    listId: "l1",
    parentTaskId: null,
    statusId: null,
    priority: 0,
    position: clock,
    dueAt: null,
    startAt: null,
    completedAt: null,
    hideUntil: null,
    remindAt: null,
    contextTags: [],
    effort: null,
    isNextAction: false,
    recurrence: null,
    type: null,
    bestTime: null,
    assigneeId: null,
    createdAt: stamp,
    updatedAt: stamp,
    subtaskCount: fields.children?.length ?? 0,
    attachmentCount: 0,
    children: [],
    ...fields,
  };
}

export function list(id: string, fields: Partial<ListNode> = {}): ListNode {
  return {
    id,
    name: `List ${id}`,
    parentListId: null,
    children: [],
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
    notifyTaskAdded: true,
    notifyTaskCompleted: true,
    defaultView: null,
    ...fields,
  };
}

export function status(id: string, fields: Partial<Status> = {}): Status {
  return {
    id,
    name: id,
    listId: null,
    position: 0,
    color: "#888888",
    isCompleted: false,
    canonicalKey: null,
    ...fields,
  };
}
