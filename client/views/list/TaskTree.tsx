// The List mode's rows, drawn only where they are in sight. The frame's main area is the one
// scroller of the views, so the rows are placed within it, below whatever the page shows above
// the tree. A row hidden with its kept-alive view keeps its last measured height.

import { useMemo } from "react";
import type { Status, TaskNode, ViewFieldKey } from "../../protocol";
import { useMainAreaVirtualizer } from "../../viewKit/useMainAreaVirtualizer";
import type { VisibleRow } from "./model/visibleRows";
import { DropHere, SectionHeading } from "./rows/SectionRows";
import { SubtaskBox } from "./rows/SubtaskBox";
import { TaskRow } from "./rows/TaskRow";

/** A first guess of a row's height, corrected once it is measured. */
export function estimateRowHeight(row: VisibleRow<TaskNode> | undefined): number {
  if (!row) return 44;
  switch (row.kind) {
    case "section":
      return 40;
    case "drop-here":
      return 44;
    case "subtask-box":
      return 48;
    default: {
      const task = row.node;
      const meta =
        task.priority > 0 ||
        task.contextTags.length > 0 ||
        !!task.effort ||
        !!task.recurrence ||
        (task.subtaskCount ?? 0) > 0;
      return 40 + (task.description ? 18 : 0) + (meta ? 20 : 0);
    }
  }
}

export interface TaskTreeProps {
  rows: readonly VisibleRow<TaskNode>[];
  columns: readonly ViewFieldKey[];
  statuses: ReadonlyMap<string, Status>;
  activeTaskId: string | null;
  narrow: boolean;
}

export function TaskTree({ rows, columns, statuses, activeTaskId, narrow }: TaskTreeProps) {
  const keys = useMemo(() => rows.map((row) => row.key), [rows]);
  const { listRef, virtualizer, margin } = useMainAreaVirtualizer(keys, (index) =>
    estimateRowHeight(rows[index]),
  );

  const items = virtualizer.getVirtualItems();
  return (
    <div
      ref={listRef}
      className="lv-tree"
      role="list"
      style={{ height: virtualizer.getTotalSize() }}
    >
      {items.map((item) => {
        const row = rows[item.index];
        if (!row) return null;
        return (
          <div
            key={item.key}
            role="listitem"
            data-index={item.index}
            ref={virtualizer.measureElement}
            className="lv-tree__item"
            style={{ transform: `translateY(${item.start - margin}px)` }}
          >
            {row.kind === "task" ? (
              <TaskRow
                task={row.node}
                depth={row.depth}
                hasChildren={row.hasChildren}
                expanded={row.expanded}
                listBadge={row.listBadge}
                columns={columns}
                statuses={statuses}
                active={row.key === activeTaskId}
                narrow={narrow}
              />
            ) : row.kind === "section" ? (
              <SectionHeading head={row.head} />
            ) : row.kind === "subtask-box" ? (
              <SubtaskBox parentId={row.parentId} depth={row.depth} />
            ) : (
              <DropHere sectionKey={row.sectionKey} />
            )}
          </div>
        );
      })}
    </div>
  );
}
