// How often and how recently each list was opened on this device ("tasklist:list-usage"): the
// list page records visits, the dashboard reads them for its most-used lists. Local history
// only: never sent to the service.

import { useSyncExternalStore } from "react";
import { readStoredText, writeStoredJson } from "../../services/settings";

export const LIST_USAGE_KEY = "tasklist:list-usage";

export interface ListUsage {
  /** Visits, a positive integer. */
  count: number;
  /** Epoch milliseconds of the latest visit (0 when unknown). */
  last: number;
}

/** Drops entries without a positive count; a missing or non-numeric `last` becomes 0. */
export function sanitiseListUsage(value: unknown): Record<string, ListUsage> {
  const out: Record<string, ListUsage> = {};
  if (!value || typeof value !== "object" || Array.isArray(value)) return out;
  for (const [listId, entry] of Object.entries(value as Record<string, unknown>)) {
    if (!listId || !entry || typeof entry !== "object") continue;
    const { count, last } = entry as { count?: unknown; last?: unknown };
    if (typeof count !== "number" || !Number.isFinite(count) || count <= 0) continue;
    const lastValue = typeof last === "number" && Number.isFinite(last) ? last : 0;
    out[listId] = { count: Math.floor(count) || 1, last: lastValue };
  }
  return out;
}

/** The whole usage map, as stored (unreadable reads as empty). */
export function getListUsage(): Record<string, ListUsage> {
  const text = readStoredText(LIST_USAGE_KEY);
  if (text === null) return {};
  try {
    return sanitiseListUsage(JSON.parse(text));
  } catch {
    return {};
  }
}

let version = 0;
const listeners = new Set<() => void>();

/** One more visit of a list, written through at once; an empty id is ignored. */
export function recordListVisit(listId: string, now: number = Date.now()): void {
  if (!listId) return;
  const usage = getListUsage();
  const before = usage[listId];
  usage[listId] = { count: (before?.count ?? 0) + 1, last: now };
  writeStoredJson(LIST_USAGE_KEY, usage);
  version++;
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Changes with every recorded visit of this run, so a reader can read the map again. */
export function useListUsageVersion(): number {
  return useSyncExternalStore(
    subscribe,
    () => version,
    () => version,
  );
}
