// The List mode's rows, drawn only where they are in sight. The frame's main area is the one
// scroller of the views, so the rows are placed within it, below whatever the page shows above
// the tree. A row hidden with its kept-alive view keeps its last measured height.

import { measureElement, useVirtualizer, type Virtualizer } from "@tanstack/react-virtual";
import { useLayoutEffect, useRef, useState } from "react";
import type { Status, TaskNode, ViewFieldKey } from "../../protocol";
import type { VisibleRow } from "./model/visibleRows";
import { DropHere, SectionHeading } from "./rows/SectionRows";
import { SubtaskBox } from "./rows/SubtaskBox";
import { TaskRow } from "./rows/TaskRow";

const OVERSCAN = 8;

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

function scrollerOf(element: HTMLElement | null): HTMLElement | null {
  return element?.closest<HTMLElement>(".frame-main") ?? null;
}

/** The list's top within the scroller's content. */
function offsetWithin(element: HTMLElement, scroller: HTMLElement): number {
  return (
    element.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop
  );
}

export interface TaskTreeProps {
  rows: readonly VisibleRow<TaskNode>[];
  columns: readonly ViewFieldKey[];
  statuses: ReadonlyMap<string, Status>;
  activeTaskId: string | null;
  narrow: boolean;
}

export function TaskTree({ rows, columns, statuses, activeTaskId, narrow }: TaskTreeProps) {
  const list = useRef<HTMLDivElement>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [margin, setMargin] = useState(0);
  const rowsRef = useRef(rows);
  rowsRef.current = rows;

  useLayoutEffect(() => {
    setScroller(scrollerOf(list.current));
  }, []);

  // After every draw: what the page shows above the tree may have changed height. Hidden (a
  // kept-alive view in the background), the last offset is kept. State changes only when the
  // offset moved, so this settles at once.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const element = list.current;
    if (!scroller || !element || element.offsetParent === null) return;
    const next = Math.round(offsetWithin(element, scroller));
    if (next !== margin) setMargin(next);
  });

  const virtualizer: Virtualizer<HTMLElement, HTMLDivElement> = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller,
    estimateSize: (index) => estimateRowHeight(rowsRef.current[index]),
    getItemKey: (index) => rowsRef.current[index]?.key ?? index,
    overscan: OVERSCAN,
    scrollMargin: margin,
    measureElement: (element, entry, instance) => {
      if (element.offsetParent === null) {
        const index = instance.indexFromElement(element);
        const key = instance.options.getItemKey(index);
        return instance.itemSizeCache.get(key) ?? instance.options.estimateSize(index);
      }
      return measureElement(element, entry, instance);
    },
  });

  const items = virtualizer.getVirtualItems();
  return (
    <div ref={list} className="lv-tree" role="list" style={{ height: virtualizer.getTotalSize() }}>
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
