// A card as a column holds it: the focusable, draggable frame around the memoised body. A mouse
// drag starts after 6 px, a touch drag after a 250 ms hold, and the keyboard picks the focused
// card up with Space or Enter. Swimlane cards are the same frame without dragging.

import { useDraggable } from "@dnd-kit/core";
import { memo, useMemo } from "react";
import type { Task } from "../../../protocol";
import { cx } from "../../../ui";
import { CardBody } from "./BoardCard";

/** `data` of a card's drag. */
export interface CardDragData {
  task: Task;
  columnKey: string;
}

export interface CardProps {
  task: Task;
  columnKey: string;
  listName: string | null;
  compact: boolean;
  /** The task is open in the editor. */
  active: boolean;
}

export const DraggableCard = memo(function DraggableCard({
  task,
  columnKey,
  listName,
  compact,
  active,
}: CardProps) {
  const data = useMemo<CardDragData>(() => ({ task, columnKey }), [task, columnKey]);
  const drag = useDraggable({
    id: task.id,
    data,
    attributes: { role: "group", roleDescription: "card" },
  });
  return (
    <div
      ref={(element) => {
        drag.setNodeRef(element);
        drag.setActivatorNodeRef(element);
      }}
      className={cx(
        "bd-card",
        compact && "bd-card--compact",
        active && "bd-card--active",
        drag.isDragging && "bd-card--lifted",
      )}
      data-task-id={task.id}
      aria-label={task.title}
      {...drag.attributes}
      {...drag.listeners}
    >
      <CardBody task={task} listName={listName} compact={compact} />
    </div>
  );
});

export const StaticCard = memo(function StaticCard({
  task,
  listName,
  compact,
  active,
}: Omit<CardProps, "columnKey">) {
  return (
    <div
      className={cx("bd-card", compact && "bd-card--compact", active && "bd-card--active")}
      data-task-id={task.id}
    >
      <CardBody task={task} listName={listName} compact={compact} />
    </div>
  );
});
