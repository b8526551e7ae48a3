// Moving a picked-up card with the arrow keys: each press goes to the next column to the right
// (Right, Down) or to the left (Left, Up). The card is placed just under the column's top, so the
// column is the one whose corners are closest.

export interface ColumnRect {
  key: string;
  left: number;
  top: number;
  width: number;
}

export type ArrowKey = "ArrowRight" | "ArrowLeft" | "ArrowDown" | "ArrowUp";

/** Where the card sits inside a column it is moved to: below the header, indented a little. */
export const CARD_OFFSET = { x: 8, y: 48 };

export function isArrowKey(code: string): code is ArrowKey {
  return (
    code === "ArrowRight" || code === "ArrowLeft" || code === "ArrowDown" || code === "ArrowUp"
  );
}

/**
 * The column an arrow key moves to from `currentKey` (or from the card's left edge, `cardLeft`,
 * when it is over no column); null at either end.
 */
export function nextColumn(
  columns: readonly ColumnRect[],
  currentKey: string | null,
  key: ArrowKey,
  cardLeft: number,
): ColumnRect | null {
  const ordered = [...columns].sort((a, b) => a.left - b.left);
  const forward = key === "ArrowRight" || key === "ArrowDown";
  const index = ordered.findIndex((column) => column.key === currentKey);
  if (index >= 0) return ordered[forward ? index + 1 : index - 1] ?? null;
  const candidates = forward
    ? ordered.filter((column) => column.left > cardLeft)
    : ordered.filter((column) => column.left < cardLeft).reverse();
  return candidates[0] ?? null;
}

/** The card's new top-left corner inside the column. */
export function cardPlace(column: ColumnRect): { x: number; y: number } {
  return { x: column.left + CARD_OFFSET.x, y: column.top + CARD_OFFSET.y };
}
