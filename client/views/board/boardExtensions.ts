// Controls the board shows when they are registered at start-up: the column editor, the image
// staging button of the add-card control and the assignee control of a card. A control that is
// not registered is left out.

import type { ComponentType } from "react";
import type { Status, Task } from "../../protocol";

export interface ColumnEditorProps {
  /** The column's status; its `taskCount` counts the tasks a delete would move, in every list. */
  status: Status;
  /** The number of cards in the column. */
  taskCount: number;
  onClose: () => void;
}

export interface ImageAttachButtonProps {
  files: readonly File[];
  onChange: (files: File[]) => void;
}

export interface CardAssigneeProps {
  task: Task;
}

export interface BoardExtensions {
  ColumnEditor?: ComponentType<ColumnEditorProps>;
  ImageAttachButton?: ComponentType<ImageAttachButtonProps>;
  CardAssignee?: ComponentType<CardAssigneeProps>;
}

let extensions: BoardExtensions = {};

/** Adds (or, with undefined members, keeps) the given controls. */
export function registerBoardExtensions(next: BoardExtensions): void {
  extensions = { ...extensions, ...next };
}

export function boardExtensions(): BoardExtensions {
  return extensions;
}

/** Back to no extensions (tests). */
export function resetBoardExtensions(): void {
  extensions = {};
}
