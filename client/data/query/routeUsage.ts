// Which views the user opens, and which are likely next.
//
// The history is a record from view name to {count, last} under "tasklist:route-usage" in the
// per-device store. Ranking: views with history (count, then recency), then the current view's
// usual next moves, then a default order; the current view and repeats are left out.

import { readStoredText, writeStoredJson } from "../ports/settings";
import { VIEW_KEYS, type ViewKey } from "./lazyModules";

export const ROUTE_USAGE_KEY = "tasklist:route-usage";
export const LIKELY_LIMIT = 4;

export interface RouteUse {
  count: number;
  last: number;
}
export type RouteUsage = Partial<Record<ViewKey, RouteUse>>;

const NAMED_PATHS: Record<string, ViewKey> = {
  "/": "dashboard",
  "/dashboard": "dashboard",
  "/calendar": "calendar",
  "/notes": "notes",
  "/goals": "goals",
  "/focus": "focus",
  "/organize": "organize",
  "/time": "time",
};

const CONTEXT_MOVES: Partial<Record<ViewKey, ViewKey[]>> = {
  list: ["board", "gantt", "calendar"],
  dashboard: ["list", "board", "calendar", "notes"],
  calendar: ["list", "board"],
  notes: ["list", "goals"],
  goals: ["list", "notes"],
};

const DEFAULT_ORDER: ViewKey[] = ["list", "board", "calendar", "notes", "goals", "focus", "time"];

/** The view a path shows, or null. */
export function pathToViewKey(path: string): ViewKey | null {
  const pathname = path.split(/[?#]/)[0];
  if (pathname in NAMED_PATHS) return NAMED_PATHS[pathname];
  if (pathname.startsWith("/lists/")) return "list";
  if (pathname.startsWith("/filter/")) return "filter";
  return null;
}

/** Parses the stored record: unreadable reads as empty; non-positive counts are dropped. */
export function parseRouteUsage(text: string | null): RouteUsage {
  let raw: unknown;
  try {
    raw = text === null ? null : JSON.parse(text);
  } catch {
    return {};
  }
  if (typeof raw !== "object" || raw === null || Array.isArray(raw)) return {};
  const usage: RouteUsage = {};
  for (const view of VIEW_KEYS) {
    const entry = (raw as Record<string, unknown>)[view];
    if (typeof entry !== "object" || entry === null) continue;
    const { count, last } = entry as { count?: unknown; last?: unknown };
    if (typeof count !== "number" || !Number.isFinite(count) || count <= 0) continue;
    usage[view] = { count, last: typeof last === "number" && Number.isFinite(last) ? last : 0 };
  }
  return usage;
}

let usage: RouteUsage | undefined;

function loaded(): RouteUsage {
  return (usage ??= parseRouteUsage(readStoredText(ROUTE_USAGE_KEY)));
}

/** Counts a visit to the view the path shows (other paths are ignored). */
export function recordRouteVisit(path: string, now: number = Date.now()): void {
  const view = pathToViewKey(path);
  if (!view) return;
  const current = loaded();
  const before = current[view];
  usage = { ...current, [view]: { count: (before?.count ?? 0) + 1, last: now } };
  writeStoredJson(ROUTE_USAGE_KEY, usage);
}

export function routeUsage(): RouteUsage {
  return loaded();
}

/** The views most likely to be opened next from `path`. */
export function pickLikelyNext(
  path: string,
  limit: number = LIKELY_LIMIT,
  history: RouteUsage = loaded(),
): ViewKey[] {
  const current = pathToViewKey(path);
  const byHistory = (Object.entries(history) as [ViewKey, RouteUse][])
    .sort(([, a], [, b]) => b.count - a.count || b.last - a.last)
    .map(([view]) => view);
  const moves = current ? (CONTEXT_MOVES[current] ?? []) : [];
  const picked: ViewKey[] = [];
  for (const view of [...byHistory, ...moves, ...DEFAULT_ORDER]) {
    if (view !== current && !picked.includes(view)) picked.push(view);
  }
  return picked.slice(0, limit);
}

/** For tests: forget the in-memory record so the next read loads the store again. */
export function resetRouteUsage(): void {
  usage = undefined;
}
