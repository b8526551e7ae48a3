// Where a card added at the top of a column goes: which columns offer the control, and the list
// and status the new task gets.

import type { BoardColumn, Status } from "../../../protocol";
import type { BoardShape } from "./boardShape";
import { columnListId, columnStatusId, NONE_COLUMN } from "./columnStatus";

export interface NewCardFields {
  listId?: string | null;
  statusId?: string;
}

/**
 * The fields of a card added to the column, or null when the column offers no add control.
 * Grouped by list: every column, in its list (none for the "none" column). Otherwise every
 * column but "none", with the column's status, in the viewed list — never on a folder's board,
 * since a folder holds no tasks.
 */
export function newCardFields(
  column: Pick<BoardColumn, "key" | "statusId" | "canonicalKey">,
  shape: BoardShape,
  statuses: readonly Pick<Status, "id" | "listId" | "canonicalKey">[],
): NewCardFields | null {
  if (shape.groupBy === "list") return { listId: columnListId(column) };
  if (shape.isFolder || column.key === NONE_COLUMN) return null;
  const statusId = columnStatusId(column, statuses);
  return {
    ...(shape.listId ? { listId: shape.listId } : {}),
    ...(statusId ? { statusId } : {}),
  };
}

/** The placeholder of a column's add field. */
export function addCardPlaceholder(columnLabel: string): string {
  return `Add to ${columnLabel}…`;
}
