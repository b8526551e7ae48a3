// Which status a board column stands for. A column carries its status id, or — when it merges
// statuses of several lists by meaning — only their canonical key, which stands for the user's
// global status with that key.

import type { BoardColumn, Status } from "../../../protocol";

/** The "none" column: tasks without a status (or, grouped by list, without a list). */
export const NONE_COLUMN = "none";
/** Key prefix of a list column. */
export const LIST_COLUMN_PREFIX = "list:";

type ColumnRef = Pick<BoardColumn, "key" | "statusId" | "canonicalKey">;
type StatusRef = Pick<Status, "id" | "listId" | "canonicalKey">;

/** The id of the column's status: its own, else the global status of its canonical key, else null. */
export function columnStatusId(column: ColumnRef, statuses: readonly StatusRef[]): string | null {
  if (column.statusId) return column.statusId;
  if (column.canonicalKey) {
    const global = statuses.find(
      (status) => status.listId === null && status.canonicalKey === column.canonicalKey,
    );
    if (global) return global.id;
  }
  return null;
}

/** The column's status as a record the client knows, or null. */
export function knownColumnStatus<S extends StatusRef>(
  column: ColumnRef,
  statuses: readonly S[],
): S | null {
  const id = columnStatusId(column, statuses);
  return id === null ? null : (statuses.find((status) => status.id === id) ?? null);
}

/** The list a list column stands for; null for the "none" column and status columns. */
export function columnListId(column: Pick<BoardColumn, "key">): string | null {
  return column.key.startsWith(LIST_COLUMN_PREFIX)
    ? column.key.slice(LIST_COLUMN_PREFIX.length)
    : null;
}
