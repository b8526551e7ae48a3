// The columns the board draws. A status board's "No Status" column is left out while no task is
// in it (tasks made here always get a status; the column shows up when one has none), so a
// three-status list reads as three columns. A list board keeps its "No list" column: it is where
// a card goes to leave every list.

import type { Board, BoardColumn, BoardGroupBy } from "../../../protocol";
import { NONE_COLUMN } from "./columnStatus";

export function shownColumns(
  board: Pick<Board, "columns" | "swimlanes">,
  groupBy: BoardGroupBy,
): BoardColumn[] {
  if (groupBy === "list") return board.columns;
  const used = (column: BoardColumn): boolean =>
    column.taskIds.length > 0 ||
    (board.swimlanes ?? []).some((lane) => (lane.cells[column.key]?.length ?? 0) > 0);
  const kept = board.columns.filter((column) => column.key !== NONE_COLUMN || used(column));
  return kept.length === board.columns.length ? board.columns : kept;
}
