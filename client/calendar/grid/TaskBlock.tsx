// A scheduled task on the grid: its start and title, a focus button, and a handle at the bottom
// that stretches the block to change its estimate. It can be dragged to another time or day,
// or to the backlog, and moved and resized with the keyboard.

import { Clock } from "lucide-react";
import { memo, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { Task } from "../../protocol";
import { TASK_TITLE_ATTR } from "../../services/editorController";
import { Icon, cx } from "../../ui";
import { clockText } from "../model/dates";
import { MIN_MINUTES } from "../model/durations";
import type { LanePlace } from "../model/lanes";
import { laneStyle } from "../model/lanes";
import { keyReschedule, resizedEffort, type SchedulePatchLike } from "../model/moves";
import type { TaskItem } from "../model/week";
import { beginTaskDrag, endTaskDrag } from "./dragState";

export const MIN_BLOCK_PX = 20;
export const ONE_LINE_BELOW_PX = 40;

export const blockTooltip = (title: string) =>
  `${title} — arrows move it (←/→ days, ↑/↓ 15 min), Shift+↑/↓ resize, Enter to open`;

/** What blocks do, bound once by the grid. */
export interface BlockActions {
  open(taskId: string): void;
  reschedule(taskId: string, patch: SchedulePatchLike): void;
  startFocus(taskId: string): void;
  dragStarted(): void;
  dragEnded(): void;
}

export interface TaskBlockProps {
  item: TaskItem<Task>;
  place: LanePlace | undefined;
  hourHeight: number;
  color: string;
  conflicted: boolean;
  focusRunning: boolean;
  actions: BlockActions;
}

/** Moves keyboard focus to the task's block once it has been drawn at its new place. */
function refocus(taskId: string): void {
  requestAnimationFrame(() => {
    const selector = `[data-task-block="${CSS.escape(taskId)}"] .cal-block__body`;
    document.querySelector<HTMLElement>(selector)?.focus();
  });
}

export const TaskBlock = memo(function TaskBlock({
  item,
  place,
  hourHeight,
  color,
  conflicted,
  focusRunning,
  actions,
}: TaskBlockProps) {
  const { task } = item;
  const [stretch, setStretch] = useState<number | null>(null);
  const resize = useRef<{ y: number; height: number; moved: boolean } | null>(null);
  const swallowClick = useRef(false);

  const naturalHeight = Math.max(MIN_BLOCK_PX, (item.minutes / 60) * hourHeight);
  const height = stretch ?? naturalHeight;
  const top = (item.startMinute / 60) * hourHeight;
  const oneLine = height < ONE_LINE_BELOW_PX;
  const lane = laneStyle(place);

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key === "Enter") return; // the button's click opens the task
    const patch = keyReschedule(event.key, event.shiftKey, task);
    if (!patch) return;
    event.preventDefault();
    actions.reschedule(task.id, patch);
    if (patch.startAt !== null) refocus(task.id);
  };

  const onHandleDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    resize.current = { y: event.clientY, height: naturalHeight, moved: false };
    setStretch(naturalHeight);
  };
  const onHandleMove = (event: PointerEvent<HTMLDivElement>) => {
    const r = resize.current;
    if (!r) return;
    const dy = event.clientY - r.y;
    if (dy !== 0) r.moved = true;
    setStretch(Math.max((MIN_MINUTES / 60) * hourHeight, r.height + dy));
  };
  const onHandleUp = (event: PointerEvent<HTMLDivElement>) => {
    const r = resize.current;
    resize.current = null;
    if (!r) return;
    event.stopPropagation();
    const dy = event.clientY - r.y;
    const finalHeight = Math.max((MIN_MINUTES / 60) * hourHeight, r.height + dy);
    setStretch(null);
    if (!r.moved && dy === 0) return;
    swallowClick.current = true;
    actions.reschedule(task.id, { effort: resizedEffort(finalHeight, hourHeight) });
  };

  return (
    <div
      className={cx(
        "cal-block",
        "cal-block--task",
        oneLine && "is-one-line",
        conflicted && "is-conflict",
      )}
      data-task-block={task.id}
      style={{ top, height, left: lane.left, width: lane.width, borderLeftColor: color }}
      draggable={stretch === null}
      onDragStart={(event) => {
        if (resize.current) {
          event.preventDefault();
          return;
        }
        const rect = event.currentTarget.getBoundingClientRect();
        beginTaskDrag(event, {
          taskId: task.id,
          grabOffset: event.clientY - rect.top,
          minutes: item.minutes,
        });
        actions.dragStarted();
      }}
      onDragEnd={() => {
        endTaskDrag();
        actions.dragEnded();
      }}
    >
      <button
        type="button"
        className="cal-block__body"
        title={blockTooltip(task.title)}
        onKeyDown={onKeyDown}
        onClick={() => {
          if (swallowClick.current) {
            swallowClick.current = false;
            return;
          }
          actions.open(task.id);
        }}
      >
        <span className="cal-block__time">{clockText(item.start)}</span>
        <span className="cal-block__title" {...{ [TASK_TITLE_ATTR]: task.id }}>
          {task.title}
        </span>
      </button>
      {focusRunning ? (
        <span
          className="cal-block__focus is-running"
          title="Focus session running"
          aria-label="Focus session running"
        >
          <Icon icon={Clock} size={12} />
        </span>
      ) : (
        <button
          type="button"
          className="cal-block__focus"
          title="Start a focus session on this block"
          aria-label="Start a focus session on this block"
          onClick={(event) => {
            event.stopPropagation();
            actions.startFocus(task.id);
          }}
        >
          <span aria-hidden>▶</span>
        </button>
      )}
      <div
        className="cal-block__handle"
        title="Drag to change duration"
        aria-hidden
        onPointerDown={onHandleDown}
        onPointerMove={onHandleMove}
        onPointerUp={onHandleUp}
        onPointerCancel={() => {
          resize.current = null;
          setStretch(null);
        }}
      />
    </div>
  );
});
