// The sidebar's navigation entries: the first row (Dashboard, Today), and the secondary `MORE`
// table (viewKit/navigation, since the settings page offers a show/hide switch per entry).

import { CalendarCheck, LayoutDashboard } from "lucide-react";
import {
  COMING_SOON_PATHS,
  MORE,
  type CountKey,
  type NavEntry,
} from "../../../viewKit/navigation/moreEntries";

export { COMING_SOON_PATHS, MORE, type CountKey, type NavEntry };

/** The dashboard's counts, as far as the sidebar reads them. */
export type NavCounts = Partial<Record<CountKey, number>>;

export const DASHBOARD_ENTRY: NavEntry = {
  to: "/dashboard",
  icon: LayoutDashboard,
  label: "Dashboard",
};
export const TODAY_ENTRY: NavEntry = {
  to: "/filter/today",
  icon: CalendarCheck,
  label: "Today",
  countKey: "today",
};

/** The `MORE` entries not hidden by the `hiddenFeatures` setting, in table order. */
export function visibleMore(hiddenFeatures: readonly string[]): NavEntry[] {
  const hidden = new Set(hiddenFeatures);
  return MORE.filter((entry) => !hidden.has(entry.to));
}

/** Whether `pathname` is one of the `MORE` destinations (the group then opens by itself). */
export function isMorePath(pathname: string): boolean {
  return MORE.some((entry) => entry.to === pathname);
}

/** The count an entry shows: a number above 0, else null (nothing is shown). */
export function entryCount(entry: NavEntry, counts: NavCounts | null | undefined): number | null {
  if (!entry.countKey || !counts) return null;
  const value = counts[entry.countKey];
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? value : null;
}

/** The hover text of a coming-soon entry. */
export function comingSoonHint(label: string): string {
  return `${label} — coming soon`;
}

/** The dashboard counts inside a cached dashboard record of any shape. */
export function countsOf(dashboard: unknown): NavCounts | null {
  if (!dashboard || typeof dashboard !== "object") return null;
  const counts = (dashboard as { counts?: unknown }).counts;
  if (!counts || typeof counts !== "object") return null;
  const read = counts as Record<string, unknown>;
  const out: NavCounts = {};
  for (const key of ["today", "overdue", "nextActions"] as const) {
    if (typeof read[key] === "number") out[key] = read[key];
  }
  return out;
}

/** The number of notifications whose `status` is not "read". */
export function unreadCount(notifications: unknown): number {
  if (!Array.isArray(notifications)) return 0;
  return notifications.filter(
    (item: unknown) =>
      item !== null && typeof item === "object" && (item as { status?: unknown }).status !== "read",
  ).length;
}
