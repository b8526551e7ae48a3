// What kind of board the list page shows, as the rules below need to know it.

import type { BoardGroupBy, TaskScope } from "../../../protocol";

export interface BoardShape {
  groupBy: BoardGroupBy;
  scope: TaskScope;
  /** The viewed list; null for a board of every list. */
  listId: string | null;
  /** The viewed list is a folder (it holds no tasks of its own). */
  isFolder: boolean;
}

/** A single list's own status board: the only board whose columns can be edited. */
export function isSingleListStatusBoard(shape: BoardShape): boolean {
  return shape.groupBy === "status" && shape.scope === "list" && !!shape.listId && !shape.isFolder;
}

/**
 * Cards name their list when the board spans several lists and neither its columns nor its
 * lanes are the lists (a swimlane's title already names the list of every card in it).
 */
export function cardsShowList(shape: BoardShape): boolean {
  return shape.scope !== "list" && shape.groupBy === "status";
}
