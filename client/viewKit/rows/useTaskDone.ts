// A row's completion: shown at once when toggled, before the service answers.

import { useOptimisticDone, useToggleComplete } from "../../data/optimistic";
import type { Task } from "../../protocol";

export interface TaskDone {
  done: boolean;
  toggleDone: () => void;
}

export function useTaskDone(task: Pick<Task, "id" | "completedAt">): TaskDone {
  const toggle = useToggleComplete();
  const done = useOptimisticDone(
    task.id,
    task.completedAt !== null && task.completedAt !== undefined,
  );
  return { done, toggleDone: () => void toggle(task.id, done) };
}
