// The signed-in frame's route table: first match wins, unknown paths fall to the home redirect.
// Each row names its view and, for kept-alive views, how its cache key is made.

import { matchPath } from "react-router";

/** The views routed inside the frame (each loaded on first use from its own module). */
export type RoutedView =
  | "dashboard"
  | "list"
  | "focus"
  | "organize"
  | "calendar"
  | "filter"
  | "search"
  | "notes"
  | "goals"
  | "time"
  | "notifications"
  | "settings";

export interface RouteRow {
  path: string;
  /** The routed view, or the coming-soon placeholder with its title. */
  view: RoutedView | { comingSoon: string };
  /** The kept-alive cache key for a pathname this row matched; absent: drawn live. */
  cacheKey?: (pathname: string) => string;
}

const restAfter = (prefix: string, tag: string) => (pathname: string) =>
  `${tag}:${pathname.slice(prefix.length)}`;

export const ROUTES: readonly RouteRow[] = [
  { path: "/dashboard", view: "dashboard", cacheKey: () => "dashboard" },
  { path: "/lists/:listId", view: "list", cacheKey: restAfter("/lists/", "list") },
  { path: "/focus", view: "focus" },
  { path: "/organize", view: "organize" },
  { path: "/calendar", view: "calendar", cacheKey: () => "calendar" },
  { path: "/filter/:filter", view: "filter", cacheKey: restAfter("/filter/", "filter") },
  { path: "/search", view: "search" },
  { path: "/quotes", view: { comingSoon: "Quotes" } },
  { path: "/routines", view: { comingSoon: "Routines" } },
  { path: "/workflows", view: { comingSoon: "Workflows" } },
  { path: "/habits", view: { comingSoon: "Habits" } },
  { path: "/journal", view: { comingSoon: "Journal" } },
  { path: "/notes", view: "notes" },
  { path: "/goals", view: "goals" },
  { path: "/time", view: "time" },
  { path: "/notifications", view: "notifications" },
  { path: "/settings", view: "settings" },
];

/** The row a pathname routes to, or null for the home redirect. */
export function matchRoute(pathname: string): RouteRow | null {
  return ROUTES.find((row) => matchPath({ path: row.path, end: true }, pathname)) ?? null;
}

/** The kept-alive cache key of a pathname, or null when its view is drawn live. */
export function cacheKeyFor(pathname: string): string | null {
  const row = matchRoute(pathname);
  return row?.cacheKey ? row.cacheKey(pathname.replace(/\/+$/, "")) : null;
}
