// One column of the board: a drop target holding its head, the add-card control (outside the
// scrolling body, so it stays reachable in a long column) and the cards. The completed column
// shows its newest card, or up to twenty once expanded. Collapsed, it is a slim rail that still
// accepts dropped cards.

import { useDroppable } from "@dnd-kit/core";
import { useState, type ReactNode } from "react";
import type { BoardColumn as Column, Status, Task } from "../../../protocol";
import { cx } from "../../../ui";
import { boardExtensions } from "../boardExtensions";
import { completedShown, completedToggleText } from "../model/columnCards";
import { AddCard } from "./AddCard";
import { ColumnBody } from "./ColumnBody";
import { CollapsedRail, ColumnHeader } from "./ColumnHeader";

/** The colour of a column: its status's, else green for the completed column, else a faint grey. */
export function columnColour(column: Pick<Column, "isCompleted">, status: Status | null): string {
  if (status?.color) return status.color;
  return column.isCompleted ? "var(--color-success)" : "var(--color-border-strong)";
}

export interface BoardColumnProps {
  column: Column;
  cards: readonly Task[];
  /** The column's known status (for its colour and the column editor). */
  status: Status | null;
  /** The column's status can be edited here. */
  editable: boolean;
  collapsed: boolean;
  onCollapsedChange: (collapsed: boolean) => void;
  compact: boolean;
  /** Present when the column offers the add-card control. */
  onAdd?: (title: string, images: File[]) => Promise<void>;
  renderCard: (task: Task, columnKey: string) => ReactNode;
}

export function BoardColumn({
  column,
  cards,
  status,
  editable,
  collapsed,
  onCollapsedChange,
  compact,
  onAdd,
  renderCard,
}: BoardColumnProps) {
  const drop = useDroppable({ id: column.key, data: { label: column.label } });
  const [expanded, setExpanded] = useState(false);
  const [editing, setEditing] = useState(false);
  const { ColumnEditor } = boardExtensions();
  const colour = columnColour(column, status);
  const count = cards.length;

  if (collapsed) {
    return (
      <section
        ref={drop.setNodeRef}
        className={cx("bd-column", "bd-column--collapsed", drop.isOver && "bd-column--over")}
        aria-label={column.label}
        data-column={column.key}
        style={{ ["--column-colour" as string]: colour }}
      >
        <CollapsedRail
          label={column.label}
          count={count}
          colour={colour}
          isCompleted={column.isCompleted}
          onExpand={() => onCollapsedChange(false)}
        />
      </section>
    );
  }

  const shown = column.isCompleted ? cards.slice(0, completedShown(count, expanded)) : cards;
  const toggle = column.isCompleted ? completedToggleText(count, expanded) : null;
  const editStatus = editable && ColumnEditor && status ? status : null;

  return (
    <section
      ref={drop.setNodeRef}
      className={cx("bd-column", drop.isOver && "bd-column--over")}
      aria-label={column.label}
      data-column={column.key}
      style={{ ["--column-colour" as string]: colour }}
    >
      <ColumnHeader
        label={column.label}
        count={count}
        colour={colour}
        isCompleted={column.isCompleted}
        onCollapse={() => onCollapsedChange(true)}
        onEdit={editStatus ? () => setEditing(true) : undefined}
      />
      {onAdd && (
        <div className="bd-column__add">
          <AddCard columnLabel={column.label} onAdd={onAdd} />
        </div>
      )}
      <ColumnBody
        cards={shown}
        compact={compact}
        renderCard={(task) => renderCard(task, column.key)}
        footer={
          toggle && (
            <button
              type="button"
              className="bd-column__toggle"
              aria-expanded={expanded}
              onClick={() => setExpanded((now) => !now)}
            >
              {toggle}
            </button>
          )
        }
      />
      {editing && editStatus && ColumnEditor && (
        <ColumnEditor status={editStatus} taskCount={count} onClose={() => setEditing(false)} />
      )}
    </section>
  );
}
