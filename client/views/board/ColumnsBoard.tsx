// The board in columns (grouped by status or by list): the columns side by side in the service's
// order, cards dragged between them with the pointer or the keyboard, and cards added at the top
// of a column. A move shows at once and is sent as a status or list change.

import { DndContext, DragOverlay, type DragEndEvent, type DragStartEvent } from "@dnd-kit/core";
import type { QueryKey } from "@tanstack/react-query";
import { useCallback, useMemo, useRef, useState } from "react";
import {
  isPendingDelete,
  useOptimisticCreateCard,
  usePendingDeleteVersion,
} from "../../data/optimistic";
import type { Board, Status, Task } from "../../protocol";
import type { SortMode } from "../../tasks";
import { CardPreview } from "./card/BoardCard";
import { DraggableCard, type CardDragData } from "./card/DraggableCard";
import { BoardColumn } from "./column/BoardColumn";
import { newCardFields } from "./model/addCard";
import { isSingleListStatusBoard, type BoardShape } from "./model/boardShape";
import { columnCards } from "./model/columnCards";
import { knownColumnStatus, NONE_COLUMN } from "./model/columnStatus";
import { resolveDrop } from "./model/drop";
import { shownColumns } from "./model/shownColumns";
import { MOVE_INSTRUCTIONS } from "./model/announcements";
import {
  BOARD_ANNOUNCEMENTS,
  BOARD_AUTO_SCROLL,
  boardCollision,
  useBoardSensors,
} from "./state/boardDrag";
import { useMoveCard } from "./state/moveCard";
import { useStableTaskIndex } from "./state/useStableTaskIndex";

export interface ColumnsBoardProps {
  board: Board;
  boardKey: QueryKey;
  shape: BoardShape;
  statuses: readonly Status[];
  /** List names by id, when cards name their list. */
  listNames: ReadonlyMap<string, string> | null;
  sort: SortMode;
  compact: boolean;
  activeTaskId: string | null;
}

export function ColumnsBoard({
  board,
  boardKey,
  shape,
  statuses,
  listNames,
  sort,
  compact,
  activeTaskId,
}: ColumnsBoardProps) {
  const pendingDeletes = usePendingDeleteVersion();
  const tasksById = useStableTaskIndex(board.tasks);
  const columns = useMemo(() => shownColumns(board, shape.groupBy), [board, shape.groupBy]);
  const cards = useMemo(
    () => columns.map((column) => columnCards(column, tasksById, sort, isPendingDelete)),
    // The pending-delete version decides which cards are left out.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [columns, tasksById, sort, pendingDeletes],
  );

  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(() => new Set());
  const [dragged, setDragged] = useState<Task | null>(null);
  const create = useOptimisticCreateCard(boardKey);
  const move = useMoveCard(boardKey);
  const sensors = useBoardSensors();

  const latest = useRef({ board, shape, statuses });
  latest.current = { board, shape, statuses };

  const onDragStart = ({ active }: DragStartEvent): void => {
    setDragged((active.data.current as CardDragData | undefined)?.task ?? null);
  };
  const onDragEnd = ({ active, over }: DragEndEvent): void => {
    setDragged(null);
    const now = latest.current;
    const drop = resolveDrop(
      now.board,
      String(active.id),
      over ? String(over.id) : null,
      now.shape,
      now.statuses,
    );
    if (drop) void move(drop);
  };

  const renderCard = useCallback(
    (task: Task, columnKey: string) => (
      <DraggableCard
        task={task}
        columnKey={columnKey}
        listName={listNames && task.listId ? (listNames.get(task.listId) ?? null) : null}
        compact={compact}
        active={task.id === activeTaskId}
      />
    ),
    [listNames, compact, activeTaskId],
  );

  const editableBoard = isSingleListStatusBoard(shape);

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={boardCollision}
      autoScroll={BOARD_AUTO_SCROLL}
      accessibility={{
        announcements: BOARD_ANNOUNCEMENTS,
        screenReaderInstructions: { draggable: MOVE_INSTRUCTIONS },
      }}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={() => setDragged(null)}
    >
      <div
        className={`bd-board${compact ? " bd-board--compact" : ""}`}
        role="region"
        aria-label="Board"
      >
        {columns.map((column, index) => {
          const status = knownColumnStatus(column, statuses);
          const fields = newCardFields(column, shape, statuses);
          return (
            <BoardColumn
              key={column.key}
              column={column}
              cards={cards[index] ?? []}
              status={status}
              editable={editableBoard && column.key !== NONE_COLUMN && status !== null}
              collapsed={collapsed.has(column.key)}
              onCollapsedChange={(on) =>
                setCollapsed((now) => {
                  const next = new Set(now);
                  if (on) next.add(column.key);
                  else next.delete(column.key);
                  return next;
                })
              }
              compact={compact}
              onAdd={
                fields
                  ? (title, images) => create(column.key, { title, ...fields }, images)
                  : undefined
              }
              renderCard={renderCard}
            />
          );
        })}
      </div>
      {/* No flight back on drop: the card is already drawn in the column it was dropped into. */}
      <DragOverlay dropAnimation={null}>
        {dragged ? <CardPreview task={dragged} compact={compact} /> : null}
      </DragOverlay>
    </DndContext>
  );
}
