// The smart filters: their names (as in the path and in the request), titles, icons, default
// sorts, empty states, and the fields a task captured in a filter gets so that it lands there.

import { CalendarDays, CircleCheck, Clock, Hourglass, Star, type LucideIcon } from "lucide-react";
import type { Task } from "../../protocol";
import type { SortMode } from "../../tasks";

export type FilterName = "today" | "overdue" | "upcoming" | "waiting" | "next" | "completed";

export interface FilterDef {
  name: FilterName;
  title: string;
  icon: LucideIcon;
  defaultSort: SortMode;
  emptyTitle: string;
  emptyHint: string;
}

export const FILTERS: Readonly<Record<FilterName, FilterDef>> = {
  today: {
    name: "today",
    title: "Today",
    icon: CalendarDays,
    defaultSort: "manual",
    emptyTitle: "No tasks remaining today",
    emptyHint: "You're all caught up — go enjoy the rest of your day.",
  },
  overdue: {
    name: "overdue",
    title: "Overdue",
    icon: Clock,
    defaultSort: "modified-desc",
    emptyTitle: "Nothing overdue",
    emptyHint: "You're right on top of things. Nice work.",
  },
  upcoming: {
    name: "upcoming",
    title: "Upcoming",
    icon: CalendarDays,
    defaultSort: "modified-desc",
    emptyTitle: "Nothing coming up",
    emptyHint: "A clear runway ahead — schedule something when you like.",
  },
  waiting: {
    name: "waiting",
    title: "Waiting for",
    icon: Hourglass,
    defaultSort: "modified-desc",
    emptyTitle: "You're not waiting on anyone",
    emptyHint: "No blocked tasks parked with other people.",
  },
  next: {
    name: "next",
    title: "Flagged",
    icon: Star,
    defaultSort: "modified-desc",
    emptyTitle: "Nothing flagged",
    emptyHint: "Flag a task to keep it front and centre here.",
  },
  completed: {
    name: "completed",
    title: "Completed",
    icon: CircleCheck,
    defaultSort: "modified-desc",
    emptyTitle: "Nothing completed yet",
    emptyHint: "Finished tasks will collect here as you tick them off.",
  },
};

export const FILTER_NAMES = Object.keys(FILTERS) as FilterName[];

/** The label every task waiting on someone else carries. */
export const WAITING_LABEL = "@waiting";

export function isFilterName(name: string): name is FilterName {
  return Object.prototype.hasOwnProperty.call(FILTERS, name);
}

/** A filter's definition; an unknown name looks like Today (it is still asked for as typed). */
export function filterDef(name: string): FilterDef {
  return isFilterName(name) ? FILTERS[name] : FILTERS.today;
}

/** The fields a new task captured in a filter gets. */
export type QuickAddDefaults = Partial<Pick<Task, "dueAt" | "contextTags" | "isNextAction">>;

/** Local noon `days` after the local date of `now`, as an instant. */
function localNoon(now: Date, days: number): string {
  return new Date(
    now.getFullYear(),
    now.getMonth(),
    now.getDate() + days,
    12,
    0,
    0,
    0,
  ).toISOString();
}

/**
 * What makes a new task belong to the filter, computed from the local date of `now`; null for
 * the filters that take no new tasks ("overdue", "completed") and for unknown names.
 */
export function quickAddDefaults(name: string, now: Date = new Date()): QuickAddDefaults | null {
  switch (name) {
    case "today":
      return { dueAt: localNoon(now, 0) };
    case "upcoming":
      return { dueAt: localNoon(now, 1) };
    case "waiting":
      return { contextTags: [WAITING_LABEL] };
    case "next":
      return { isNextAction: true };
    default:
      return null;
  }
}

const FILTER_PATH = /^\/filter\/([^/?#]+)\/?$/;

/** The filter name of a path "/filter/<name>", else null. */
export function filterFromPath(path: string): string | null {
  const match = FILTER_PATH.exec(path.split(/[?#]/)[0] ?? "");
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return match[1];
  }
}

/** The head's count: "1 task", "3 tasks". */
export function taskCountText(count: number): string {
  return `${count} ${count === 1 ? "task" : "tasks"}`;
}

/** The composer's placeholder. */
export function composerPlaceholder(def: FilterDef): string {
  return `Add a task to ${def.title}…`;
}

/** Focus mode is offered on Today and Flagged. */
export function offersFocus(name: string): boolean {
  return name === "today" || name === "next";
}
