// The dashboard's three task sections — Today, Overdue and Next actions — in one drag context:
// rows of Today and Overdue lift by their grip, and a drop anywhere ends on Today (its body is the
// only target), which moves the task to today keeping its time of day. A task already due today
// stays as it is.

import {
  DndContext,
  DragOverlay,
  KeyboardSensor,
  TouchSensor,
  closestCenter,
  useDroppable,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragStartEvent,
} from "@dnd-kit/core";
import { AlertTriangle, CalendarCheck, Zap } from "lucide-react";
import { useState } from "react";
import { createPortal } from "react-dom";
import { findDashboardTask, useDashboardReschedule } from "../../data/optimistic";
import type { Dashboard, Task } from "../../protocol";
import { isOnLocalDay, todayKeepingTime } from "../../tasks";
import { FlatTaskDragPreview, FlatTaskList } from "../../viewKit/flatList";
import { MousePointerSensor } from "../../viewKit/flatList/dragSensors";
import { Widget } from "./Widget";

export const TODAY_DROP = "dashboard-today";
export const RESCHEDULE_FAILED = "Couldn't reschedule the task. Please try again.";

/** The new due date of a task dropped on Today, or null when the drop changes nothing. */
export function dropOnToday(record: Dashboard, taskId: string, now = new Date()): string | null {
  const task = findDashboardTask(record, taskId);
  if (!task || isOnLocalDay(task.dueAt, now)) return null;
  return todayKeepingTime(task.dueAt, now);
}

function TodayWidget({ tasks }: { tasks: readonly Task[] }) {
  const { setNodeRef, isOver } = useDroppable({ id: TODAY_DROP });
  return (
    <Widget
      title="Today"
      sectionKey="widget-today"
      icon={CalendarCheck}
      color="#2563eb"
      count={tasks.length}
      bodyRef={setNodeRef}
      highlighted={isOver}
    >
      <FlatTaskList
        tasks={tasks}
        draggable
        label="Today"
        emptyText="Nothing due today 🎉 — drag an overdue task here."
      />
    </Widget>
  );
}

export function TaskSections({ dashboard }: { dashboard: Dashboard }) {
  const reschedule = useDashboardReschedule();
  const [dragged, setDragged] = useState<Task | null>(null);
  const sensors = useSensors(
    useSensor(MousePointerSensor, { activationConstraint: { distance: 6 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 180, tolerance: 8 } }),
    useSensor(KeyboardSensor),
  );

  const onDragStart = ({ active }: DragStartEvent) => {
    setDragged(findDashboardTask(dashboard, String(active.id)) ?? null);
  };
  // Today is the only target: every completed drop lands there.
  const onDragEnd = ({ active }: DragEndEvent) => {
    setDragged(null);
    const taskId = String(active.id);
    const dueAt = dropOnToday(dashboard, taskId);
    if (dueAt) void reschedule([{ taskId, dueAt }], RESCHEDULE_FAILED);
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={() => setDragged(null)}
    >
      <TodayWidget tasks={dashboard.today} />
      <Widget
        title="Overdue"
        sectionKey="widget-overdue"
        icon={AlertTriangle}
        color="#dc2626"
        count={dashboard.overdue.length}
      >
        <FlatTaskList
          tasks={dashboard.overdue}
          draggable
          label="Overdue"
          emptyText="Nothing overdue."
        />
      </Widget>
      <Widget
        title="Next actions"
        sectionKey="widget-next"
        icon={Zap}
        color="#d97706"
        count={dashboard.nextActions.length}
      >
        <FlatTaskList
          tasks={dashboard.nextActions}
          label="Next actions"
          emptyText="No next actions flagged."
        />
      </Widget>
      {createPortal(
        <DragOverlay className="fl-overlay">
          {dragged ? <FlatTaskDragPreview task={dragged} /> : null}
        </DragOverlay>,
        document.body,
      )}
    </DndContext>
  );
}
