// Colour schemes of task blocks and the legend's buckets: by task type, by list or by priority.
// Foreign events always keep their calendar's colour and are bucketed by calendar name.

import type { CalendarEvent, Task } from "../../protocol";
import { PRIORITY_META, priorityLevel } from "../../tasks";

export type ColorScheme = "type" | "list" | "priority";

export const COLOR_SCHEMES: readonly { value: ColorScheme; label: string }[] = [
  { value: "type", label: "Type" },
  { value: "list", label: "List" },
  { value: "priority", label: "Priority" },
];

/** The legend key of a calendar's events is this prefix and the calendar's name. */
export const FEED_PREFIX = "feed:";
/** The bucket of a task with no type, or no list. */
export const NONE_KEY = "__none__";
/** Blocks without a colour under the active scheme, and the neutral default. */
export const NEUTRAL_COLOR = "var(--color-border-strong)";

const PRIORITY_COLORS: Record<string, string | null> = {
  danger: "var(--tuvo-priority-danger)",
  warning: "var(--tuvo-priority-warning)",
  info: "var(--tuvo-priority-info)",
  none: null,
};

export type ColorTask = Pick<Task, "type" | "listId" | "priority">;

/** What colouring needs to know beyond the task: type colours and the lists. */
export interface ColorContext {
  scheme: ColorScheme;
  typeColors: ReadonlyMap<string, string>;
  lists: ReadonlyMap<string, { name: string; color: string | null }>;
}

/** The legend filter: one task bucket or one calendar, or nothing. */
export interface LegendFilter {
  kind: "task" | "calendar";
  key: string;
}

export function taskColorKey(task: ColorTask, scheme: ColorScheme): string {
  if (scheme === "priority") return String(priorityLevel(task.priority));
  if (scheme === "list") return task.listId ?? NONE_KEY;
  return task.type ? task.type : NONE_KEY;
}

function bucketColor(key: string, ctx: ColorContext): string {
  if (key === NONE_KEY) return NEUTRAL_COLOR;
  if (ctx.scheme === "priority") {
    const role = PRIORITY_META[priorityLevel(Number(key))].role;
    return PRIORITY_COLORS[role] ?? NEUTRAL_COLOR;
  }
  if (ctx.scheme === "list") return ctx.lists.get(key)?.color ?? NEUTRAL_COLOR;
  return ctx.typeColors.get(key) ?? NEUTRAL_COLOR;
}

export function taskColor(task: ColorTask, ctx: ColorContext): string {
  return bucketColor(taskColorKey(task, ctx.scheme), ctx);
}

export function eventColor(event: Pick<CalendarEvent, "color">): string {
  return event.color ?? NEUTRAL_COLOR;
}

export function bucketLabel(key: string, ctx: ColorContext): string {
  if (ctx.scheme === "priority") {
    const level = priorityLevel(Number(key));
    const meta = PRIORITY_META[level];
    return level === 0 ? "None" : `${meta.code} · ${meta.label}`;
  }
  if (ctx.scheme === "list")
    return key === NONE_KEY ? "No list" : (ctx.lists.get(key)?.name ?? "No list");
  return key === NONE_KEY ? "No type" : key;
}

export interface LegendChip {
  filter: LegendFilter;
  label: string;
  color: string;
}

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

/**
 * The legend: one chip per task bucket present among the tasks (priorities high to none, types
 * and lists by label), then one per calendar among the events (by name).
 */
export function legendChips(
  tasks: readonly ColorTask[],
  events: readonly Pick<CalendarEvent, "calendarName" | "color">[],
  ctx: ColorContext,
): { tasks: LegendChip[]; calendars: LegendChip[] } {
  const keys = new Set(tasks.map((t) => taskColorKey(t, ctx.scheme)));
  const taskChips = [...keys].map((key) => ({
    filter: { kind: "task" as const, key },
    label: bucketLabel(key, ctx),
    color: bucketColor(key, ctx),
  }));
  if (ctx.scheme === "priority") {
    taskChips.sort((a, b) => Number(b.filter.key) - Number(a.filter.key));
  } else {
    taskChips.sort((a, b) => collator.compare(a.label, b.label));
  }
  const calendars = new Map<string, string>();
  for (const e of events) {
    if (!calendars.has(e.calendarName)) calendars.set(e.calendarName, eventColor(e));
  }
  const calendarChips = [...calendars.entries()]
    .sort(([a], [b]) => collator.compare(a, b))
    .map(([name, color]) => ({
      filter: { kind: "calendar" as const, key: FEED_PREFIX + name },
      label: name,
      color,
    }));
  return { tasks: taskChips, calendars: calendarChips };
}

export function sameFilter(a: LegendFilter | null, b: LegendFilter | null): boolean {
  return !!a && !!b && a.kind === b.kind && a.key === b.key;
}

/** Whether a task shows under the filter: no filter, or its own bucket (never a calendar's). */
export function taskPasses(
  task: ColorTask,
  filter: LegendFilter | null,
  scheme: ColorScheme,
): boolean {
  if (!filter) return true;
  return filter.kind === "task" && taskColorKey(task, scheme) === filter.key;
}

/** Whether an event shows under the filter: no filter, or its own calendar (never a bucket). */
export function eventPasses(
  event: Pick<CalendarEvent, "calendarName">,
  filter: LegendFilter | null,
): boolean {
  if (!filter) return true;
  return filter.kind === "calendar" && filter.key === FEED_PREFIX + event.calendarName;
}
