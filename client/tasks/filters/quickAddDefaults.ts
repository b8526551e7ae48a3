// What a task captured in a smart filter gets so that it lands there, and which filter a path
// shows. The filter page's composer and the quick-add sheet both file new tasks this way.

import type { Task } from "../../protocol/records";

/** The label every task waiting on someone else carries. */
export const WAITING_LABEL = "@waiting";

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
