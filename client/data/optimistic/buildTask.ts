// The task a create shows before the service answers: a complete record with the client-minted
// id the service will keep, so the row never changes id when it reconciles.

import { LOCAL_TASK_POSITION, blankTask, newId, type Task, type TaskNode } from "../../protocol";

/** What a create starts from: a title and any other task fields (an `id` is minted if absent). */
export type OptimisticTaskInput = Partial<Task> & { title: string };

export function buildOptimisticTask(fields: OptimisticTaskInput, now: Date = new Date()): Task {
  return {
    ...blankTask(newId(), fields.title, now.toISOString()),
    position: LOCAL_TASK_POSITION,
    subtaskCount: 0,
    ...fields,
  };
}

/** A forest node of a task, without subtasks. */
export function leafNode(task: Task): TaskNode {
  return { ...task, children: [] };
}
