// Grouped sections of the List mode: by status, by due date or by priority. Only root tasks are
// placed in sections; their subtrees follow them.

import type { Status } from "../../../protocol";
import { priorityLevel, startOfLocalDay, statusSections, type StatusScope } from "../../../tasks";
import type { GroupByMode } from "../../../viewKit/modes/viewState";

export type SectionTone =
  "status" | "danger" | "warning" | "info" | "blue" | "violet" | "cyan" | "slate" | "muted";

export interface Section<T> {
  /** Stable key: a status's grouping key, "none", a date bucket or "pri-" and a level. */
  key: string;
  name: string;
  tone: SectionTone;
  /** The status colour of a status section. */
  color: string | null;
  /** The section's status (status sections); null for "No status" and other kinds. */
  statusId: string | null;
  /** Shown even when empty, with a "Drop here" placeholder. */
  keepEmpty: boolean;
  tasks: T[];
}

export type DateBucket = "overdue" | "today" | "tomorrow" | "week" | "later" | "none";

const DATE_SECTIONS: ReadonlyArray<{ key: DateBucket; name: string; tone: SectionTone }> = [
  { key: "overdue", name: "Overdue", tone: "danger" },
  { key: "today", name: "Today", tone: "blue" },
  { key: "tomorrow", name: "Tomorrow", tone: "violet" },
  { key: "week", name: "This week", tone: "cyan" },
  { key: "later", name: "Later", tone: "slate" },
  { key: "none", name: "No date", tone: "muted" },
];

const PRIORITY_SECTIONS: ReadonlyArray<{ level: number; name: string; tone: SectionTone }> = [
  { level: 3, name: "High", tone: "danger" },
  { level: 2, name: "Medium", tone: "warning" },
  { level: 1, name: "Low", tone: "info" },
  { level: 0, name: "No priority", tone: "muted" },
];

function localDayStart(now: Date, days: number): number {
  const start = startOfLocalDay(now);
  return new Date(start.getFullYear(), start.getMonth(), start.getDate() + days).getTime();
}

/**
 * The date bucket of a due instant: Overdue (before the start of today), Today, Tomorrow, This
 * week (before the start of the day 7 days from today), Later, or No date.
 */
export function dateBucket(dueAt: string | null | undefined, now: Date): DateBucket {
  if (!dueAt) return "none";
  const due = new Date(dueAt).getTime();
  if (Number.isNaN(due)) return "none";
  if (due < localDayStart(now, 0)) return "overdue";
  if (due < localDayStart(now, 1)) return "today";
  if (due < localDayStart(now, 2)) return "tomorrow";
  if (due < localDayStart(now, 7)) return "week";
  return "later";
}

/** Date sections in order; only non-empty ones. */
export function dateSections<T extends { dueAt: string | null }>(
  roots: readonly T[],
  now: Date,
): Section<T>[] {
  const buckets = new Map<DateBucket, T[]>();
  for (const task of roots) {
    const key = dateBucket(task.dueAt, now);
    const list = buckets.get(key);
    if (list) list.push(task);
    else buckets.set(key, [task]);
  }
  return DATE_SECTIONS.filter((s) => buckets.has(s.key)).map((s) => ({
    key: s.key,
    name: s.name,
    tone: s.tone,
    color: null,
    statusId: null,
    keepEmpty: false,
    tasks: buckets.get(s.key) ?? [],
  }));
}

/** Priority sections High, Medium, Low, No priority (any other value); only non-empty ones. */
export function prioritySections<T extends { priority?: number | null }>(
  roots: readonly T[],
): Section<T>[] {
  const levels = new Map<number, T[]>();
  for (const task of roots) {
    const level = priorityLevel(task.priority);
    const list = levels.get(level);
    if (list) list.push(task);
    else levels.set(level, [task]);
  }
  return PRIORITY_SECTIONS.filter((s) => levels.has(s.level)).map((s) => ({
    key: `pri-${s.level}`,
    name: s.name,
    tone: s.tone,
    color: null,
    statusId: null,
    keepEmpty: false,
    tasks: levels.get(s.level) ?? [],
  }));
}

/**
 * Status sections: the board statuses of a single list, or the unified statuses of a folder or
 * nested scope, every one shown even when empty; then groups of other statuses, named after
 * their first task's status; then "No status" for tasks without a known status.
 */
export function statusGroupSections<T extends { statusId: string | null }>(
  roots: readonly T[],
  statuses: readonly Status[],
  scope: StatusScope,
): Section<T>[] {
  return statusSections(roots, statuses, scope).map((section) => ({
    key: section.key ?? "none",
    name: section.status?.name ?? "No status",
    tone: section.status ? "status" : "muted",
    color: section.status?.color ?? null,
    statusId: section.status?.id ?? null,
    keepEmpty: section.status !== null,
    tasks: section.tasks,
  }));
}

export interface GroupingInput<T> {
  roots: readonly T[];
  groupBy: GroupByMode;
  statuses: readonly Status[];
  statusScope: StatusScope;
  now: Date;
}

/** The sections for a grouping, or null when the view is not grouped (or the tree is empty). */
export function groupRoots<
  T extends { statusId: string | null; dueAt: string | null; priority?: number | null },
>({ roots, groupBy, statuses, statusScope, now }: GroupingInput<T>): Section<T>[] | null {
  if (roots.length === 0) return null;
  switch (groupBy) {
    case "status":
      return statusGroupSections(roots, statuses, statusScope);
    case "date":
      return dateSections(roots, now);
    case "priority":
      return prioritySections(roots);
    default:
      return null;
  }
}

/**
 * The grouping in effect: the chosen one; in the narrow layout, "none" groups by status while
 * the Status field is shown.
 */
export function effectiveGrouping(
  groupBy: GroupByMode,
  narrow: boolean,
  statusFieldShown: boolean,
): GroupByMode {
  if (groupBy === "none" && narrow && statusFieldShown) return "status";
  return groupBy;
}
