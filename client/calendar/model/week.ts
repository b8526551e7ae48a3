// What each day column of the Day/Week grid shows: its scheduled tasks and timed events with
// their lanes, the all-day band over the visible days, and the time committed per day.

import type { CalendarEvent, Task } from "../../protocol";
import { layoutBand, isBandEvent, type BandBar } from "./band";
import { eventPasses, taskPasses, type ColorScheme, type LegendFilter } from "./colors";
import { dayKey, minuteOfDay } from "./dates";
import { eventMinutes, taskMinutes } from "./durations";
import { packLanes, type LanePlace } from "./lanes";

export type CalendarTask = Pick<
  Task,
  | "id"
  | "title"
  | "startAt"
  | "effort"
  | "dueAt"
  | "priority"
  | "type"
  | "listId"
  | "parentTaskId"
  | "completedAt"
>;

export interface TaskItem<T extends CalendarTask = CalendarTask> {
  kind: "task";
  id: string;
  task: T;
  start: Date;
  startMinute: number;
  minutes: number;
}

export interface EventItem {
  kind: "event";
  id: string;
  event: CalendarEvent;
  start: Date;
  startMinute: number;
  minutes: number;
}

export interface DayColumn<T extends CalendarTask = CalendarTask> {
  day: Date;
  key: string;
  /** Shown under the legend filter. */
  tasks: TaskItem<T>[];
  events: EventItem[];
  lanes: Map<string, LanePlace>;
  /** Minutes committed, whatever the filter: every scheduled task and timed event of the day. */
  committed: number;
}

export interface WeekModel<T extends CalendarTask = CalendarTask> {
  columns: DayColumn<T>[];
  band: BandBar<CalendarEvent>[];
  bandLanes: number;
}

export const taskItemId = (taskId: string) => `t:${taskId}`;
export const eventItemId = (event: CalendarEvent, index: number) =>
  `e:${event.linkId}:${event.start ?? ""}:${index}`;

/** Open tasks with a start, by local day. */
export function scheduledByDay<T extends CalendarTask>(
  tasks: readonly T[],
): Map<string, TaskItem<T>[]> {
  const out = new Map<string, TaskItem<T>[]>();
  for (const task of tasks) {
    if (task.completedAt || !task.startAt) continue;
    const start = new Date(task.startAt);
    if (Number.isNaN(start.getTime())) continue;
    const key = dayKey(start);
    const item: TaskItem<T> = {
      kind: "task",
      id: taskItemId(task.id),
      task,
      start,
      startMinute: minuteOfDay(start),
      minutes: taskMinutes(task),
    };
    const list = out.get(key);
    if (list) list.push(item);
    else out.set(key, [item]);
  }
  return out;
}

/** Timed events that are not band events, by local day of their start, in delivered order. */
export function timedByDay(events: readonly CalendarEvent[]): Map<string, EventItem[]> {
  const out = new Map<string, EventItem[]>();
  events.forEach((event, index) => {
    if (!event.start || isBandEvent(event)) return;
    const start = new Date(event.start);
    if (Number.isNaN(start.getTime())) return;
    const key = dayKey(start);
    const item: EventItem = {
      kind: "event",
      id: eventItemId(event, index),
      event,
      start,
      startMinute: minuteOfDay(start),
      minutes: eventMinutes(event),
    };
    const list = out.get(key);
    if (list) list.push(item);
    else out.set(key, [item]);
  });
  return out;
}

export function buildWeek<T extends CalendarTask>(
  days: readonly Date[],
  tasks: readonly T[],
  events: readonly CalendarEvent[],
  filter: LegendFilter | null,
  scheme: ColorScheme,
): WeekModel<T> {
  const scheduled = scheduledByDay(tasks);
  const timed = timedByDay(events);
  const columns = days.map((day) => {
    const key = dayKey(day);
    const allTasks = scheduled.get(key) ?? [];
    const allEvents = timed.get(key) ?? [];
    const shownTasks = allTasks.filter((item) => taskPasses(item.task, filter, scheme));
    const shownEvents = allEvents.filter((item) => eventPasses(item.event, filter));
    const lanes = packLanes(
      [...shownTasks, ...shownEvents].map((item) => ({
        id: item.id,
        start: item.startMinute,
        end: item.startMinute + item.minutes,
      })),
    );
    const committed =
      allTasks.reduce((sum, item) => sum + item.minutes, 0) +
      allEvents.reduce((sum, item) => sum + item.minutes, 0);
    return { day, key, tasks: shownTasks, events: shownEvents, lanes, committed };
  });
  const bandEvents = events.filter((e) => isBandEvent(e) && eventPasses(e, filter));
  const { bars, lanes } = layoutBand(bandEvents, days);
  return { columns, band: bars, bandLanes: lanes };
}

/** Items of a column that overlap [start, start + minutes), other than the dragged task. */
export function conflictsAt(
  column: Pick<DayColumn, "tasks" | "events">,
  start: number,
  minutes: number,
  draggedTaskId: string | null,
): Set<string> {
  const end = start + minutes;
  const out = new Set<string>();
  for (const item of column.tasks) {
    if (item.task.id === draggedTaskId) continue;
    if (start < item.startMinute + item.minutes && end > item.startMinute) out.add(item.id);
  }
  for (const item of column.events) {
    if (start < item.startMinute + item.minutes && end > item.startMinute) out.add(item.id);
  }
  return out;
}
