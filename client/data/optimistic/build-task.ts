// The task a create shows before the service answers: a complete record with the client-minted
// id the service will keep, so the row never changes id when it reconciles.

import { LOCAL_TASK_POSITION, newId, type Task, type TaskNode } from "../../protocol";

/** What a create starts from: a title and any other task fields (an `id` is minted if absent). */
export type OptimisticTaskInput = Partial<Task> & { title: string };

export function buildOptimisticTask(fields: OptimisticTaskInput, now: Date = new Date()): Task {
  const stamp = now.toISOString();
  return {
    id: newId(),
    description: "",
    listId: null,
    parentTaskId: null,
    statusId: null,
    priority: 0,
    position: LOCAL_TASK_POSITION,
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
    subtaskCount: 0,
    ...fields,
  };
}

/** A forest node of a task, without subtasks. */
export function leafNode(task: Task): TaskNode {
  return { ...task, children: [] };
}
