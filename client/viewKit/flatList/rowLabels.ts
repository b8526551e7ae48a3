// What a flat list's rows say about where each task lives: a list badge when the tasks come
// from more than one list, and the workspace tag when they span several workspaces.

import type { Task } from "../../protocol";

/** Whether the tasks come from more than one distinct list (tasks without a list not counted). */
export function spansSeveralLists(tasks: readonly Pick<Task, "listId">[]): boolean {
  let first: string | null = null;
  for (const { listId } of tasks) {
    if (!listId) continue;
    if (first === null) first = listId;
    else if (listId !== first) return true;
  }
  return false;
}

/** The list badge of one row: the list's name when badges are shown and the list is known. */
export function listBadgeFor(
  task: Pick<Task, "listId">,
  show: boolean,
  names: ReadonlyMap<string, string>,
): string | null {
  if (!show || !task.listId) return null;
  return names.get(task.listId) ?? null;
}
