// A task with nothing set: the values a task's fields hold until something sets them.

import type { Task } from "./records";

/** A task in no list, at position 0, with no dates, tags, estimate, recurrence or assignee. */
export function blankTask(id: string, title: string, stamp: string): Task {
  return {
    id,
    title,
    description: "",
    listId: null,
    parentTaskId: null,
    statusId: null,
    priority: 0,
    position: 0,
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
  };
}
