// The board's drag-and-drop settings: sensors (mouse after 6 px; touch after a 250 ms hold
// within 8 px, so a swipe scrolls; the keyboard), the drop column (closest corners, none when the
// card overlaps no column), the arrow keys choosing columns, edge scrolling, and the spoken
// announcements.

import {
  KeyboardSensor,
  MouseSensor,
  TouchSensor,
  TraversalOrder,
  closestCorners,
  rectIntersection,
  useSensor,
  useSensors,
  type Announcements,
  type AutoScrollOptions,
  type CollisionDetection,
  type KeyboardCoordinateGetter,
} from "@dnd-kit/core";
import type { CardDragData } from "../card/DraggableCard";
import { cancelled, dropped, over, pickedUp } from "../model/announcements";
import { cardPlace, isArrowKey, nextColumn, type ColumnRect } from "../model/keyboardColumns";

export const MOUSE_DISTANCE = 6;
export const TOUCH_HOLD_MS = 250;
export const TOUCH_TOLERANCE = 8;

/** The column closest by its corners, among those the card overlaps at all. */
export const boardCollision: CollisionDetection = (args) =>
  rectIntersection(args).length === 0 ? [] : closestCorners(args);

/** Arrow keys move a picked-up card to the next column left or right. */
export const columnKeyboardCoordinates: KeyboardCoordinateGetter = (
  event,
  { context, currentCoordinates },
) => {
  if (!isArrowKey(event.code)) return undefined;
  event.preventDefault();
  const columns: ColumnRect[] = [];
  for (const container of context.droppableContainers.getEnabled()) {
    const rect = context.droppableRects.get(container.id);
    if (rect) {
      columns.push({
        key: String(container.id),
        left: rect.left,
        top: rect.top,
        width: rect.width,
      });
    }
  }
  const current = context.over ? String(context.over.id) : null;
  const target = nextColumn(columns, current, event.code, currentCoordinates.x);
  return target ? cardPlace(target) : currentCoordinates;
};

/** The board scrolls sideways before a column scrolls; edges are 25% wide and 20% high. */
export const BOARD_AUTO_SCROLL: AutoScrollOptions = {
  threshold: { x: 0.25, y: 0.2 },
  order: TraversalOrder.ReversedTreeOrder,
};

export function useBoardSensors() {
  return useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: MOUSE_DISTANCE } }),
    useSensor(TouchSensor, {
      activationConstraint: { delay: TOUCH_HOLD_MS, tolerance: TOUCH_TOLERANCE },
    }),
    useSensor(KeyboardSensor, { coordinateGetter: columnKeyboardCoordinates }),
  );
}

type Labelled = { data: { current?: Record<string, unknown> } } | null | undefined;

const titleOf = (active: Labelled): string | undefined =>
  (active?.data.current as CardDragData | undefined)?.task?.title;
const labelOf = (target: Labelled): string | null => {
  const label = target?.data.current?.label;
  return typeof label === "string" ? label : null;
};

export const BOARD_ANNOUNCEMENTS: Announcements = {
  onDragStart: ({ active }) => pickedUp(titleOf(active)),
  onDragOver: ({ active, over: target }) => over(titleOf(active), labelOf(target)),
  onDragEnd: ({ active, over: target }) => dropped(titleOf(active), labelOf(target)),
  onDragCancel: ({ active }) => cancelled(titleOf(active)),
};
