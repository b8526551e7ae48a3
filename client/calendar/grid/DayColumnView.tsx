// One day of the grid: 24 hour rows, its tasks and events, the now line on today, and the drop
// preview while a task is dragged over it.

import { memo, type DragEvent } from "react";
import type { Task } from "../../protocol";
import { cx } from "../../ui";
import { taskColor, type ColorContext } from "../model/colors";
import { minuteOfDay } from "../model/dates";
import { candidateMinute } from "../model/moves";
import type { DayColumn } from "../model/week";
import { carriesTask, currentTaskDrag, droppedTaskId } from "./dragState";
import { EventBlock } from "./EventBlock";
import { TaskBlock, type BlockActions } from "./TaskBlock";

export const PREVIEW_MIN_PX = 16;

export interface DropPreview {
  key: string;
  minute: number;
  minutes: number;
  conflicts: Set<string>;
}

export interface ColumnDrops {
  hover(column: DayColumn<Task>, minute: number): void;
  leave(column: DayColumn<Task>): void;
  drop(column: DayColumn<Task>, taskId: string, minute: number): void;
}

export interface DayColumnViewProps {
  column: DayColumn<Task>;
  hourHeight: number;
  isToday: boolean;
  now: Date;
  preview: DropPreview | null;
  colors: ColorContext;
  focusTaskId: string | null;
  actions: BlockActions;
  drops: ColumnDrops;
}

const NO_CONFLICTS = new Set<string>();

export const DayColumnView = memo(function DayColumnView({
  column,
  hourHeight,
  isToday,
  now,
  preview,
  colors,
  focusTaskId,
  actions,
  drops,
}: DayColumnViewProps) {
  const conflicts = preview?.conflicts ?? NO_CONFLICTS;
  const minuteAt = (event: DragEvent<HTMLDivElement>) =>
    candidateMinute(
      event.clientY,
      event.currentTarget.getBoundingClientRect().top,
      currentTaskDrag()?.grabOffset ?? 0,
      hourHeight,
    );
  return (
    <div
      className={cx("cal-col", isToday && "is-today", preview && "is-drop-target")}
      data-day={column.key}
      style={{ height: 24 * hourHeight, backgroundSize: `100% ${hourHeight}px` }}
      onDragOver={(event) => {
        if (!carriesTask(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = "move";
        drops.hover(column, minuteAt(event));
      }}
      onDragLeave={(event) => {
        const next = event.relatedTarget as Node | null;
        if (next && event.currentTarget.contains(next)) return;
        drops.leave(column);
      }}
      onDrop={(event) => {
        event.preventDefault();
        const id = droppedTaskId(event);
        if (id) drops.drop(column, id, minuteAt(event));
      }}
    >
      {column.events.map((item) => (
        <EventBlock
          key={item.id}
          item={item}
          place={column.lanes.get(item.id)}
          hourHeight={hourHeight}
          conflicted={conflicts.has(item.id)}
        />
      ))}
      {column.tasks.map((item) => (
        <TaskBlock
          key={item.id}
          item={item}
          place={column.lanes.get(item.id)}
          hourHeight={hourHeight}
          color={taskColor(item.task, colors)}
          conflicted={conflicts.has(item.id)}
          focusRunning={focusTaskId === item.task.id}
          actions={actions}
        />
      ))}
      {preview && (
        <div
          className={cx("cal-preview", preview.conflicts.size > 0 && "has-conflict")}
          style={{
            top: (preview.minute / 60) * hourHeight,
            height: Math.max(PREVIEW_MIN_PX, (preview.minutes / 60) * hourHeight),
          }}
          aria-hidden
        >
          {preview.conflicts.size > 0 && <span className="cal-preview__tag">Overlaps</span>}
        </div>
      )}
      {isToday && (
        <div className="cal-now" style={{ top: (minuteOfDay(now) / 60) * hourHeight }} aria-hidden>
          <span className="cal-now__dot" />
        </div>
      )}
    </div>
  );
});
