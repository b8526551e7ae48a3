// The backlog rail: open top-level tasks without a start, most important first.

import type { Task } from "../../protocol";
import { taskPasses, type ColorScheme, type LegendFilter } from "./colors";

export type BacklogTask = Pick<
  Task,
  | "id"
  | "title"
  | "startAt"
  | "effort"
  | "dueAt"
  | "priority"
  | "type"
  | "listId"
  | "parentTaskId"
  | "completedAt"
>;

/** By priority (high first), then due time (undated last). */
export function backlogTasks<T extends BacklogTask>(
  tasks: readonly T[],
  filter: LegendFilter | null,
  scheme: ColorScheme,
): T[] {
  return tasks
    .filter((t) => !t.completedAt && !t.parentTaskId && !t.startAt && taskPasses(t, filter, scheme))
    .sort((a, b) => {
      if (a.priority !== b.priority) return b.priority - a.priority;
      if (a.dueAt === b.dueAt) return 0;
      if (!a.dueAt) return 1;
      if (!b.dueAt) return -1;
      return a.dueAt < b.dueAt ? -1 : 1;
    });
}

/** "Work · 45m · due 3/5": the row's second line. */
export function backlogMeta(task: Pick<Task, "effort" | "dueAt">, listName: string | null): string {
  let text = listName ?? "No list";
  if (task.effort) text += ` · ${task.effort}m`;
  if (task.dueAt) {
    const due = new Date(task.dueAt);
    text += ` · due ${due.getMonth() + 1}/${due.getDate()}`;
  }
  return text;
}
