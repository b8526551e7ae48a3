// Complete service records with plain defaults, for tests: a task, a list node, a status and a
// workspace. Each test's fixtures start from these and set only what they are about.

import { blankTask } from "../blankTask";
import type { ListNode, Status, Task, Workspace } from "../records";

const RECORD_STAMP = "2026-04-01T09:00:00.000Z";

/** An open task titled "Task <id>" in list "l1". */
export function taskRecord(fields: Partial<Task> & { id: string }): Task {
  return { ...blankTask(fields.id, `Task ${fields.id}`, RECORD_STAMP), listId: "l1", ...fields };
}

/** A top-level list the user owns, named by its id, with no children. */
export function listRecord(fields: Partial<ListNode> & { id: string }): ListNode {
  return {
    name: fields.id,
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

/** An open status of every list, named by its id. */
export function statusRecord(fields: Partial<Status> & { id: string }): Status {
  return {
    name: fields.id,
    listId: null,
    position: 0,
    color: null,
    isCompleted: false,
    canonicalKey: null,
    taskCount: 0,
    ...fields,
  };
}

/** A shared workspace the user owns, named by its id, with no members yet. */
export function workspaceRecord(fields: Partial<Workspace> & { id: string }): Workspace {
  return {
    name: fields.id,
    iconUrl: null,
    isPersonal: false,
    role: "owner",
    memberCount: 0,
    ownerEmail: null,
    ...fields,
  };
}
