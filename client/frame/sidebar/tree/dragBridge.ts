// How dnd-kit sees the lists tree: a drag carries the list drag type; the collision detection
// picks the row under the pointer (or, for a keyboard drag, under the middle of the dragged row)
// together with the zone there; the keyboard moves through every row's zones in turn; and the
// row being dropped on is kept in a tiny store so only the rows whose highlight changes redraw.

import type {
  ClientRect,
  CollisionDetection,
  DroppableContainer,
  KeyboardCoordinateGetter,
  UniqueIdentifier,
} from "@dnd-kit/core";
import { hitRow, keyboardStops, nextStop, type RowBox } from "../model/dragGeometry";
import type { DropZone } from "../model/dropZone";

/** The drag type of a list in the tree. */
export const LIST_DRAG_TYPE = "application/x-tasklist-list";

/** What a dragged list carries. */
export interface ListDragData {
  type: typeof LIST_DRAG_TYPE;
  name: string;
}

/** What a row that accepts drops tells the collision detection. */
export interface ListDropData {
  name: string;
  folderRow: boolean;
}

export function isListDrag(data: unknown): data is ListDragData {
  return (
    data !== null &&
    typeof data === "object" &&
    (data as { type?: unknown }).type === LIST_DRAG_TYPE
  );
}

function rowBoxes(
  containers: readonly DroppableContainer[],
  rects: ReadonlyMap<UniqueIdentifier, ClientRect>,
): RowBox[] {
  const boxes: RowBox[] = [];
  for (const container of containers) {
    const rect = rects.get(container.id);
    if (!rect) continue;
    const data = container.data.current as ListDropData | undefined;
    boxes.push({
      id: String(container.id),
      top: rect.top,
      left: rect.left,
      width: rect.width,
      height: rect.height,
      folderRow: data?.folderRow ?? false,
    });
  }
  return boxes;
}

/** The row under the pointer (or the dragged row's middle), with the zone as collision data. */
export const rowCollision: CollisionDetection = ({
  active,
  collisionRect,
  droppableRects,
  droppableContainers,
  pointerCoordinates,
}) => {
  if (!isListDrag(active.data.current)) return [];
  const point = pointerCoordinates ?? {
    x: collisionRect.left + collisionRect.width / 2,
    y: collisionRect.top + collisionRect.height / 2,
  };
  const hit = hitRow(rowBoxes(droppableContainers, droppableRects), point);
  return hit ? [{ id: hit.id, data: { zone: hit.zone } }] : [];
};

/** Arrow Down and Up move the dragged row's middle to the next zone of the tree. */
export const keyboardZones: KeyboardCoordinateGetter = (
  event,
  { active, context, currentCoordinates },
) => {
  if (event.code !== "ArrowDown" && event.code !== "ArrowUp") return undefined;
  event.preventDefault();
  const { collisionRect, droppableRects, droppableContainers } = context;
  if (!collisionRect) return undefined;
  const stops = keyboardStops(
    rowBoxes(droppableContainers.getEnabled(), droppableRects),
    String(active),
  );
  const middle = collisionRect.top + collisionRect.height / 2;
  const stop = nextStop(stops, middle, event.code === "ArrowDown" ? "down" : "up");
  if (!stop) return undefined;
  return { x: currentCoordinates.x, y: currentCoordinates.y + (stop.y - middle) };
};

/** The zone a collision carries. */
export function zoneOf(collision: { data?: Record<string, unknown> } | undefined): DropZone | null {
  const zone = collision?.data?.zone;
  return zone === "before" || zone === "into" || zone === "after" ? zone : null;
}

export interface DropTarget {
  id: string;
  zone: DropZone;
}

/** The row currently shown as the drop target; rows subscribe to their own zone only. */
export interface DropTargetStore {
  get(): DropTarget | null;
  set(target: DropTarget | null): void;
  zoneFor(id: string): DropZone | null;
  subscribe(listener: () => void): () => void;
}

export function createDropTargetStore(): DropTargetStore {
  let current: DropTarget | null = null;
  const listeners = new Set<() => void>();
  return {
    get: () => current,
    set(target) {
      if (current?.id === target?.id && current?.zone === target?.zone) return;
      current = target;
      for (const listener of [...listeners]) listener();
    },
    zoneFor: (id) => (current?.id === id ? current.zone : null),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
