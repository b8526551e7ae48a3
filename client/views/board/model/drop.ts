// Moving a card between columns: what a drop changes (nothing for a drop outside any column or
// back into its own), and the board as it shows right after the move — the card in the target
// column at the place the service will give it.

import type { Board, BoardColumn, Status, Task } from "../../../protocol";
import type { BoardShape } from "./boardShape";
import { columnListId, columnStatusId } from "./columnStatus";

export type MovePatch = { statusId: string | null } | { listId: string | null };

export interface CardMove {
  taskId: string;
  /** The column the card leaves. */
  from: string;
  /** The column it joins. */
  to: string;
  patch: MovePatch;
}

/** The column holding the task, or null. */
export function columnOf(board: Pick<Board, "columns">, taskId: string): BoardColumn | null {
  return board.columns.find((column) => column.taskIds.includes(taskId)) ?? null;
}

/**
 * The move a drop asks for; null when it changes nothing: dropped outside any column, into the
 * column the card is already in, or onto a column the board does not have.
 */
export function resolveDrop(
  board: Pick<Board, "columns">,
  taskId: string,
  overKey: string | null,
  shape: Pick<BoardShape, "groupBy">,
  statuses: readonly Pick<Status, "id" | "listId" | "canonicalKey">[],
): CardMove | null {
  if (overKey === null) return null;
  const from = columnOf(board, taskId);
  if (!from || from.key === overKey) return null;
  const target = board.columns.find((column) => column.key === overKey);
  if (!target) return null;
  const patch: MovePatch =
    shape.groupBy === "list"
      ? { listId: columnListId(target) }
      : { statusId: columnStatusId(target, statuses) };
  return { taskId, from: from.key, to: target.key, patch };
}

/** Manual order within a column: `position`, then `createdAt`. */
function byPosition(a: Task, b: Task): number {
  if (a.position !== b.position) return a.position - b.position;
  return a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0;
}

/**
 * The board with the move applied: the task takes the patch (and `updatedAt`, as the service
 * stamps it), leaves every column and joins the target column in `position` order. A task that
 * changes list goes to the end of its new list, as the service places it there.
 */
export function applyMove(board: Board, move: CardMove, now: string): Board {
  const task = board.tasks.find((candidate) => candidate.id === move.taskId);
  const target = board.columns.find((column) => column.key === move.to);
  if (!task || !target) return board;
  const byId = new Map(board.tasks.map((candidate) => [candidate.id, candidate]));
  let moved: Task = { ...task, ...move.patch, updatedAt: now };
  if ("listId" in move.patch && move.patch.listId !== task.listId) {
    const last = target.taskIds.reduce<number | null>((max, id) => {
      const other = byId.get(id);
      if (!other || id === task.id) return max;
      return max === null ? other.position : Math.max(max, other.position);
    }, null);
    moved = { ...moved, position: last === null ? 0 : Math.floor(last) + 1 };
  }
  byId.set(moved.id, moved);
  const others = target.taskIds.filter((id) => id !== moved.id);
  const joined = [
    ...[...others, moved.id]
      .map((id) => byId.get(id))
      .filter((candidate): candidate is Task => candidate !== undefined)
      .sort(byPosition)
      .map((candidate) => candidate.id),
    // Ids the board has no record of keep their place at the end.
    ...others.filter((id) => !byId.has(id)),
  ];
  return {
    ...board,
    tasks: board.tasks.map((candidate) => (candidate.id === moved.id ? moved : candidate)),
    columns: board.columns.map((column) => {
      if (column.key === target.key) return { ...column, taskIds: joined };
      if (!column.taskIds.includes(moved.id)) return column;
      return { ...column, taskIds: column.taskIds.filter((id) => id !== moved.id) };
    }),
  };
}
