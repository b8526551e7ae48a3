// Controls of other features that the board shows once those features are present: the column
// editor (list settings), the image staging button of the add-card control (attachments) and the
// assignee control of a card (sharing). Each feature registers its component once at start-up;
// until then the board leaves that control out.

import type { ComponentType } from "react";
import type { Status, Task } from "../../protocol";

export interface ColumnEditorProps {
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
