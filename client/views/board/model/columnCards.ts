// The cards of one column, in the order the column shows them, and the column's counters: the
// completed column's short and long views and the focus limit of the others.

import type { Task } from "../../../protocol";
import { sortTasks, type SortMode } from "../../../tasks";

/** Cards the completed column shows until expanded, and at most once expanded. */
export const COMPLETED_COLLAPSED = 1;
export const COMPLETED_EXPANDED = 20;
/** A column (other than the completed one) with more open tasks than this is over its focus limit. */
export const WIP_WARN = 12;

export interface CardSource {
  taskIds: readonly string[];
  isCompleted: boolean;
}

/** Newest completion first; a card not (yet) completed counts as the newest (it was just moved). */
function byCompletionNewestFirst(a: Task, b: Task): number {
  const left = a.completedAt ?? "\uffff";
  const right = b.completedAt ?? "\uffff";
  return left === right ? 0 : left < right ? 1 : -1;
}

/**
 * The column's cards: its ids resolved against the board's tasks (unknown ids and tasks waiting
 * in an undo window left out), ordered by the sort mode — "manual" keeps the service's order —
 * except in the completed column, which is ordered by completion time, newest first.
 */
export function columnCards(
  column: CardSource,
  tasksById: ReadonlyMap<string, Task>,
  sort: SortMode,
  isHidden: (taskId: string) => boolean = () => false,
): readonly Task[] {
  const cards: Task[] = [];
  for (const id of column.taskIds) {
    const task = tasksById.get(id);
    if (task && !isHidden(id)) cards.push(task);
  }
  if (column.isCompleted) return cards.sort(byCompletionNewestFirst);
  return sort === "manual" ? cards : sortTasks(cards, sort);
}

/** How many of the completed column's `total` cards show. */
export function completedShown(total: number, expanded: boolean): number {
  return Math.min(total, expanded ? COMPLETED_EXPANDED : COMPLETED_COLLAPSED);
}

/** The completed column's toggle under its cards; null when there is nothing to toggle. */
export function completedToggleText(total: number, expanded: boolean): string | null {
  if (total <= COMPLETED_COLLAPSED) return null;
  if (expanded) return "Show less";
  const more = Math.min(total, COMPLETED_EXPANDED) - COMPLETED_COLLAPSED;
  const last = total > COMPLETED_EXPANDED ? ` (last ${COMPLETED_EXPANDED})` : "";
  return `Show ${more} more${last}`;
}

/** The hover text of a count over the focus limit; null when the count is within it. */
export function wipWarning(count: number, isCompleted: boolean): string | null {
  if (isCompleted || count <= WIP_WARN) return null;
  return `${count} tasks — this column is over the ${WIP_WARN}-task focus limit`;
}
