// The two dragging variants of a flat row. Reorderable: the row is a sortable item of the list's
// own drag context; dropping on another row reorders. Draggable: the row lifts for the drop
// targets of a drag context the caller provides (the dashboard's), and draws no copy itself —
// the caller shows `FlatTaskDragPreview` in its overlay. Only the light wrapper follows the drag;
// the memoised row body keeps its inputs and is not rebuilt.

import { useDraggable, type Modifier } from "@dnd-kit/core";
import { useSortable } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { useMemo, type ReactNode } from "react";
import { useReducedMotion } from "../../services";
import type { Task } from "../../protocol";
import { Check, TaskBadges } from "../../tasks";
import { FlatTaskRow, type FlatTaskRowProps, type RowGrip } from "./FlatTaskRow";

/** `data.kind` of every flat-row drag; `data.task` is the dragged task. */
export const FLAT_TASK_DRAG = "flat-task";

export interface FlatTaskDragData {
  kind: typeof FLAT_TASK_DRAG;
  task: Task;
}

/** Keeps a dragged row on its column: only vertical movement. */
export const verticalOnly: Modifier = ({ transform }) => ({ ...transform, x: 0 });

const SLIDE = { duration: 260, easing: "cubic-bezier(0.4, 0, 0.2, 1)" };

export type ItemRowProps = Omit<FlatTaskRowProps, "grip" | "lifted">;

interface ItemProps {
  row: ItemRowProps;
  /** Drawn under the row and moved with it (the expanded subtasks). */
  children?: ReactNode;
}

function useDragData(task: Task): FlatTaskDragData {
  return useMemo(() => ({ kind: FLAT_TASK_DRAG, task }), [task]);
}

export function SortableItem({ row, children }: ItemProps) {
  const { task } = row;
  const reduced = useReducedMotion();
  const data = useDragData(task);
  const sortable = useSortable({
    id: task.id,
    data,
    transition: reduced ? null : SLIDE,
  });
  const { setActivatorNodeRef, listeners, attributes } = sortable;
  const grip = useMemo<RowGrip>(
    () => ({
      setRef: setActivatorNodeRef,
      listeners,
      attributes,
      label: `Drag ${task.title} to reorder`,
      tooltip: "Drag to reorder",
    }),
    [setActivatorNodeRef, listeners, attributes, task.title],
  );
  return (
    <div
      ref={sortable.setNodeRef}
      className="fl-slide"
      style={{
        transform: CSS.Translate.toString(sortable.transform),
        transition: sortable.transition,
      }}
    >
      <FlatTaskRow {...row} grip={grip} lifted={sortable.isDragging} />
      {children}
    </div>
  );
}

export function DraggableItem({ row, children }: ItemProps) {
  const { task } = row;
  const data = useDragData(task);
  const draggable = useDraggable({ id: task.id, data });
  const { setActivatorNodeRef, listeners, attributes } = draggable;
  const grip = useMemo<RowGrip>(
    () => ({
      setRef: setActivatorNodeRef,
      listeners,
      attributes,
      label: `Drag ${task.title} to reschedule`,
      tooltip: "Drag to reschedule",
    }),
    [setActivatorNodeRef, listeners, attributes, task.title],
  );
  return (
    <div ref={draggable.setNodeRef} className="fl-slide">
      <FlatTaskRow {...row} grip={grip} lifted={draggable.isDragging} />
      {children}
    </div>
  );
}

/** The copy of a row that follows the pointer while it is dragged. */
export function FlatTaskDragPreview({ task, hideDue = false }: { task: Task; hideDue?: boolean }) {
  return (
    <div className="fl-preview" aria-hidden="true">
      <Check done={task.completedAt !== null} onToggle={() => {}} disabled />
      <div className="fl-row__main">
        <span className="fl-preview__title">{task.title}</span>
        <div className="fl-row__meta">
          <TaskBadges task={task} showTime hideDue={hideDue} />
        </div>
      </div>
    </div>
  );
}
