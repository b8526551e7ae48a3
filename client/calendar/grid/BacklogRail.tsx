// The backlog rail beside the grid: open top-level tasks without a start. Rows are dragged onto
// the grid to schedule them; a block dropped here is unscheduled.

import { memo, useState } from "react";
import type { Task } from "../../protocol";
import { TASK_TITLE_ATTR } from "../../services/editorController";
import { cx } from "../../ui";
import { backlogMeta } from "../model/backlog";
import { taskColor, type ColorContext } from "../model/colors";
import { taskMinutes } from "../model/durations";
import { beginTaskDrag, carriesTask, droppedTaskId, endTaskDrag } from "./dragState";

export const BACKLOG_HINT =
  "Drag a task onto a time slot to schedule it. Drop one here to unschedule.";
export const BACKLOG_EMPTY = "Nothing waiting — every open task has a time. 🎯";

export interface BacklogRailProps {
  tasks: Task[];
  colors: ColorContext;
  onOpen: (taskId: string) => void;
  onUnschedule: (taskId: string) => void;
  onDragStarted: () => void;
  onDragEnded: () => void;
}

const Row = memo(function Row({
  task,
  color,
  listName,
  onOpen,
  onDragStarted,
  onDragEnded,
}: {
  task: Task;
  color: string;
  listName: string | null;
  onOpen: (id: string) => void;
  onDragStarted: () => void;
  onDragEnded: () => void;
}) {
  return (
    <li
      className="cal-backlog__row"
      draggable
      tabIndex={0}
      role="button"
      data-backlog-task={task.id}
      onClick={() => onOpen(task.id)}
      onKeyDown={(event) => {
        if (event.key === "Enter" || event.key === " ") {
          event.preventDefault();
          onOpen(task.id);
        }
      }}
      onDragStart={(event) => {
        beginTaskDrag(event, { taskId: task.id, grabOffset: 0, minutes: taskMinutes(task) });
        onDragStarted();
      }}
      onDragEnd={() => {
        endTaskDrag();
        onDragEnded();
      }}
    >
      <span className="cal-dot" style={{ background: color }} aria-hidden />
      <span className="cal-backlog__text">
        <span className="cal-backlog__title" {...{ [TASK_TITLE_ATTR]: task.id }}>
          {task.title}
        </span>
        <span className="cal-backlog__meta">{backlogMeta(task, listName)}</span>
      </span>
    </li>
  );
});

export function BacklogRail({
  tasks,
  colors,
  onOpen,
  onUnschedule,
  onDragStarted,
  onDragEnded,
}: BacklogRailProps) {
  const [over, setOver] = useState(false);
  return (
    <aside
      className={cx("cal-backlog", over && "is-drop-target")}
      aria-label="Backlog"
      onDragOver={(event) => {
        if (!carriesTask(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = "move";
        if (!over) setOver(true);
      }}
      onDragLeave={(event) => {
        const next = event.relatedTarget as Node | null;
        if (next && event.currentTarget.contains(next)) return;
        setOver(false);
      }}
      onDrop={(event) => {
        event.preventDefault();
        setOver(false);
        const id = droppedTaskId(event);
        if (id) onUnschedule(id);
      }}
    >
      <h2 className="cal-backlog__head">
        Backlog<span className="cal-backlog__count"> · {tasks.length}</span>
      </h2>
      <p className="cal-backlog__hint">{BACKLOG_HINT}</p>
      {tasks.length === 0 ? (
        <p className="cal-backlog__empty">{BACKLOG_EMPTY}</p>
      ) : (
        <ul className="cal-backlog__rows">
          {tasks.map((task) => (
            <Row
              key={task.id}
              task={task}
              color={taskColor(task, colors)}
              listName={task.listId ? (colors.lists.get(task.listId)?.name ?? null) : null}
              onOpen={onOpen}
              onDragStarted={onDragStarted}
              onDragEnded={onDragEnded}
            />
          ))}
        </ul>
      )}
    </aside>
  );
}
