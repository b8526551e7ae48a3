// The board in swimlanes: one band per lane (a list), each repeating the status columns with the
// lane's cards in them, ordered by the sort mode. Swimlanes are for looking: no dragging, adding,
// collapsing or column editing.

import { useMemo } from "react";
import { isPendingDelete, usePendingDeleteVersion } from "../../data/optimistic";
import type { Board, BoardSwimlane, Status, Task } from "../../protocol";
import type { SortMode } from "../../tasks";
import { StaticCard } from "./card/DraggableCard";
import { columnColour } from "./column/BoardColumn";
import { ColumnBody } from "./column/ColumnBody";
import { columnCards } from "./model/columnCards";
import { knownColumnStatus } from "./model/columnStatus";
import { shownColumns } from "./model/shownColumns";
import { useStableTaskIndex } from "./state/useStableTaskIndex";

export interface SwimlaneBoardProps {
  board: Board;
  lanes: readonly BoardSwimlane[];
  statuses: readonly Status[];
  listNames: ReadonlyMap<string, string> | null;
  sort: SortMode;
  compact: boolean;
  activeTaskId: string | null;
}

export function SwimlaneBoard({
  board,
  lanes,
  statuses,
  listNames,
  sort,
  compact,
  activeTaskId,
}: SwimlaneBoardProps) {
  const pendingDeletes = usePendingDeleteVersion();
  const tasksById = useStableTaskIndex(board.tasks);
  const columns = useMemo(() => shownColumns(board, "status_swimlane"), [board]);
  const heads = useMemo(
    () =>
      columns.map((column) => ({
        column,
        colour: columnColour(column, knownColumnStatus(column, statuses)),
      })),
    [columns, statuses],
  );
  const cells = useMemo(
    () =>
      lanes.map((lane) =>
        columns.map((column) =>
          columnCards(
            { taskIds: lane.cells[column.key] ?? [], isCompleted: false },
            tasksById,
            sort,
            isPendingDelete,
          ),
        ),
      ),
    // The pending-delete version decides which cards are left out.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [lanes, columns, tasksById, sort, pendingDeletes],
  );

  const renderCard = (task: Task) => (
    <StaticCard
      task={task}
      listName={listNames && task.listId ? (listNames.get(task.listId) ?? null) : null}
      compact={compact}
      active={task.id === activeTaskId}
    />
  );

  return (
    <div
      className={`bd-lanes${compact ? " bd-board--compact" : ""}`}
      role="region"
      aria-label="Board"
    >
      {lanes.map((lane, laneIndex) => (
        <section key={lane.key} className="bd-lane" aria-label={lane.label}>
          <h3 className="bd-lane__title">{lane.label}</h3>
          <div className="bd-lane__row">
            {heads.map(({ column, colour }, columnIndex) => {
              const laneCards = cells[laneIndex]?.[columnIndex] ?? [];
              return (
                <div
                  key={column.key}
                  className="bd-column bd-column--cell"
                  data-column={column.key}
                  style={{ ["--column-colour" as string]: colour }}
                >
                  <div className="bd-column__head">
                    <span className="bd-dot" style={{ background: colour }} aria-hidden="true" />
                    <h4 className="bd-column__label">{column.label}</h4>
                    <span className="bd-count">{laneCards.length}</span>
                  </div>
                  <ColumnBody
                    cards={laneCards}
                    compact={compact}
                    renderCard={renderCard}
                    empty={<div className="bd-cell-empty" aria-hidden="true" />}
                  />
                </div>
              );
            })}
          </div>
        </section>
      ))}
    </div>
  );
}
