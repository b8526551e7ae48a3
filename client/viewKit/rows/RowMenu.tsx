// The row's actions menu ("⋮", also opened by a secondary click on the row): open, complete,
// add a subtask, due today or tomorrow, priority, delete with undo. Field changes are optimistic
// and roll back with their own message.

import {
  CalendarCheck,
  CalendarClock,
  CalendarX,
  Check,
  Flag,
  ListPlus,
  MoreHorizontal,
  PanelRightOpen,
  Trash2,
  Undo2,
} from "lucide-react";
import { memo, useImperativeHandle, useRef, type Ref } from "react";
import { useOptimisticTaskUpdate, useToggleComplete } from "../../data/optimistic";
import type { Task } from "../../protocol";
import { IconButton, Menu, type MenuEntry } from "../../ui";
import { useRowActions } from "./rowActions";

export interface RowMenuHandle {
  open: () => void;
}

export interface RowMenuProps {
  task: Pick<Task, "id" | "title" | "dueAt" | "priority">;
  done: boolean;
  handle?: Ref<RowMenuHandle>;
}

/** Local end of the day `days` from today: a due date without a time of day. */
export function endOfLocalDay(days: number, now: Date = new Date()): string {
  const date = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, 23, 59, 0, 0);
  return date.toISOString();
}

export const RowMenu = memo(function RowMenu({ task, done, handle }: RowMenuProps) {
  const actions = useRowActions();
  const toggle = useToggleComplete();
  const update = useOptimisticTaskUpdate();
  const trigger = useRef<HTMLButtonElement | null>(null);
  useImperativeHandle(handle, () => ({ open: () => trigger.current?.click() }), []);

  const items: MenuEntry[] = [
    { label: "Open", icon: PanelRightOpen, onSelect: () => actions.openTask(task.id) },
    {
      label: done ? "Mark not done" : "Complete",
      icon: done ? Undo2 : Check,
      onSelect: () => void toggle(task.id, done),
    },
    { label: "Add subtask", icon: ListPlus, onSelect: () => actions.openSubtaskBox(task.id) },
    { separator: true },
    {
      label: "Due today",
      icon: CalendarCheck,
      onSelect: () =>
        void update(task.id, { dueAt: endOfLocalDay(0) }, "Couldn't set the due date (today)."),
    },
    {
      label: "Due tomorrow",
      icon: CalendarClock,
      onSelect: () =>
        void update(task.id, { dueAt: endOfLocalDay(1) }, "Couldn't set the due date (tomorrow)."),
    },
    ...(task.dueAt
      ? [
          {
            label: "Clear due date",
            icon: CalendarX,
            onSelect: () => void update(task.id, { dueAt: null }, "Couldn't clear the due date."),
          },
        ]
      : []),
    {
      label: task.priority === 3 ? "Clear priority" : "High priority",
      icon: Flag,
      onSelect: () =>
        void update(
          task.id,
          { priority: task.priority === 3 ? 0 : 3 },
          "Couldn't change the priority.",
        ),
    },
    { separator: true },
    { label: "Delete", icon: Trash2, danger: true, onSelect: () => actions.deleteTask(task.id) },
  ];

  return (
    <Menu
      label={`Actions for ${task.title}`}
      placement="bottom-end"
      items={items}
      trigger={(props) => (
        <IconButton
          {...props}
          ref={(element: HTMLButtonElement | null) => {
            props.ref.current = element;
            trigger.current = element;
          }}
          label={`Actions for ${task.title}`}
          icon={MoreHorizontal}
          size="sm"
          className="lv-row__menu"
        />
      )}
    />
  );
});
