// What assistive technology hears while a card is moved between columns.

/** Read when a card gets focus. */
export const MOVE_INSTRUCTIONS =
  "To move this task to another column, press Space or Enter to pick it up, use the arrow keys to choose a column, then press Space or Enter again to drop. Press Escape to cancel.";

const titleOf = (title: string | null | undefined): string => title || "task";

export const pickedUp = (title: string | null | undefined): string =>
  `Picked up task ${titleOf(title)}.`;

export const over = (title: string | null | undefined, column: string | null): string =>
  column === null
    ? `Task ${titleOf(title)} is no longer over a column.`
    : `Task ${titleOf(title)} is over the ${column} column.`;

export const dropped = (title: string | null | undefined, column: string | null): string =>
  column === null
    ? `Task ${titleOf(title)} was dropped.`
    : `Task ${titleOf(title)} was dropped into the ${column} column.`;

export const cancelled = (title: string | null | undefined): string =>
  `Moving the task ${titleOf(title)} was cancelled.`;
