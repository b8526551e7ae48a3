// What the list page hands its Board and Gantt modes. Each mode lives in its own lazily loaded
// module (client/views/board/BoardMode.tsx, client/views/timeline/GanttMode.tsx) whose default
// export takes these props.

import type { ListNode, TaskScope } from "../../protocol";
import type { SortMode } from "../../tasks";
import type { BoardDensity, BoardGroupMode } from "./viewState";

export interface BoardModeProps {
  listId: string;
  /** The scope in effect ("nested" for a folder). */
  scope: TaskScope;
  groupBy: BoardGroupMode;
  density: BoardDensity;
  sort: SortMode;
  /** The lists tree, for the list names on cards. */
  lists: readonly ListNode[] | undefined;
  isFolder: boolean;
  /** The viewed list is shared with the user (its statuses are the owner's). */
  shared: boolean;
}

export interface GanttModeProps {
  listId: string;
  scope: TaskScope;
}
