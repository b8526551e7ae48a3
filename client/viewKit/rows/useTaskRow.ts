// What a task row or board card does with the pointer: its completion (shown at once, before the
// service answers), a press elsewhere on it opens the task, a right press opens its actions menu,
// and resting on it warms the editor. Events from a menu's layer (drawn elsewhere in the page)
// also bubble through the row; only presses on the row itself count.

import { useRef, type MouseEvent, type RefObject } from "react";
import type { Task } from "../../protocol";
import type { RowMenuHandle } from "./RowMenu";
import { useRowActions, type RowActions } from "./rowActions";
import { useTaskDone, type TaskDone } from "./useTaskDone";

/** Presses on these stay theirs and do not open the task. */
const INTERACTIVE = "button, a, input, textarea, select, [role='menu'], [role='dialog']";

export interface TaskRowControls extends TaskDone {
  actions: RowActions;
  /** The row's actions menu, for `RowMenu`'s handle. */
  menu: RefObject<RowMenuHandle | null>;
  /** To spread on the row's element. */
  handlers: {
    onClick: (event: MouseEvent<HTMLDivElement>) => void;
    onContextMenu: (event: MouseEvent<HTMLDivElement>) => void;
    onPointerEnter: () => void;
  };
}

export function useTaskRow(task: Pick<Task, "id" | "completedAt">): TaskRowControls {
  const actions = useRowActions();
  const { done, toggleDone } = useTaskDone(task);
  const menu = useRef<RowMenuHandle>(null);

  const onClick = (event: MouseEvent<HTMLDivElement>): void => {
    const target = event.target as Element;
    if (!event.currentTarget.contains(target)) return;
    const hit = target.closest(INTERACTIVE);
    if (hit && hit !== event.currentTarget && event.currentTarget.contains(hit)) return;
    actions.openTask(task.id);
  };

  const onContextMenu = (event: MouseEvent<HTMLDivElement>): void => {
    if (!event.currentTarget.contains(event.target as Node)) return;
    event.preventDefault();
    menu.current?.open();
  };

  return {
    actions,
    done,
    toggleDone,
    menu,
    handlers: { onClick, onContextMenu, onPointerEnter: () => actions.prefetch(task.id) },
  };
}
