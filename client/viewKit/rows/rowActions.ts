// What a row can ask of its list: one stable object for every row, so passing it never redraws
// them. Its functions read the list's latest state when called.

import { createContext, useContext } from "react";

export interface RowActions {
  toggleExpanded: (taskId: string) => void;
  /** Expands the row and opens its subtask box. */
  openSubtaskBox: (taskId: string) => void;
  closeSubtaskBox: () => void;
  /** Opens the editor on the task (the title morphs into it unless `morph` is false). */
  openTask: (taskId: string, morph?: boolean) => void;
  /** Warms the editor and the task's detail while the pointer rests on the row. */
  prefetch: (taskId: string) => void;
  /** Deletes with an undo window (closing the editor first when it shows the task). */
  deleteTask: (taskId: string) => void;
}

const noop = (): void => {};

export const NO_ROW_ACTIONS: RowActions = {
  toggleExpanded: noop,
  openSubtaskBox: noop,
  closeSubtaskBox: noop,
  openTask: noop,
  prefetch: noop,
  deleteTask: noop,
};

const RowActionsContext = createContext<RowActions>(NO_ROW_ACTIONS);
export const RowActionsProvider = RowActionsContext.Provider;

export function useRowActions(): RowActions {
  return useContext(RowActionsContext);
}
