// The smart filters: their names (as in the path and in the request), titles, icons, default
// sorts, empty states, and the fields a task captured in a filter gets so that it lands there.

import { CalendarDays, CircleCheck, Clock, Hourglass, Star, type LucideIcon } from "lucide-react";
import type { SortMode } from "../../tasks";

// What a task captured in a filter gets, and the filter of a path, live with the task rules
// (the quick-add sheet needs them too).
export {
  WAITING_LABEL,
  filterFromPath,
  quickAddDefaults,
  type QuickAddDefaults,
} from "../../tasks/filters/quickAddDefaults";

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

export function isFilterName(name: string): name is FilterName {
  return Object.prototype.hasOwnProperty.call(FILTERS, name);
}

/** A filter's definition; an unknown name looks like Today (it is still asked for as typed). */
export function filterDef(name: string): FilterDef {
  return isFilterName(name) ? FILTERS[name] : FILTERS.today;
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
