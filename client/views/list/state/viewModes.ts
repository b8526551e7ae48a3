// The remembered view mode of each list (List, Board or Gantt), kept on this device under
// "tasklist:list-view-prefs". The service keeps the durable copy ("listViewPrefs"); its map is
// folded in with `mergeServerViews`, the service winning.

import type { ListViewMode } from "../../../protocol";
import { readStoredText, writeStoredJson } from "../../../services/settings";

export const LIST_VIEW_PREFS_KEY = "tasklist:list-view-prefs";
export const LIST_VIEW_MODES: readonly ListViewMode[] = ["list", "board", "gantt"];
export const DEFAULT_VIEW_MODE: ListViewMode = "list";

export function isListViewMode(value: unknown): value is ListViewMode {
  return typeof value === "string" && (LIST_VIEW_MODES as readonly string[]).includes(value);
}

/** Keeps only the entries whose value is a view mode. */
export function sanitiseViewModes(value: unknown): Record<string, ListViewMode> {
  const out: Record<string, ListViewMode> = {};
  if (!value || typeof value !== "object" || Array.isArray(value)) return out;
  for (const [listId, mode] of Object.entries(value as Record<string, unknown>)) {
    if (listId && isListViewMode(mode)) out[listId] = mode;
  }
  return out;
}

function load(): Record<string, ListViewMode> {
  const text = readStoredText(LIST_VIEW_PREFS_KEY);
  if (text === null) return {};
  try {
    return sanitiseViewModes(JSON.parse(text));
  } catch {
    return {};
  }
}

let modes: Record<string, ListViewMode> | null = null;

function current(): Record<string, ListViewMode> {
  modes ??= load();
  return modes;
}

/** The remembered mode of a list ("list" when none). */
export function getListView(listId: string): ListViewMode {
  return current()[listId] ?? DEFAULT_VIEW_MODE;
}

/** Remembers a list's mode; nothing happens when it is unchanged. */
export function saveListView(listId: string, mode: ListViewMode): void {
  if (!listId || !isListViewMode(mode)) return;
  const map = current();
  if (map[listId] === mode) return;
  modes = { ...map, [listId]: mode };
  writeStoredJson(LIST_VIEW_PREFS_KEY, modes);
}

/** Folds the service's map in (service values win, invalid ones ignored); reports a change. */
export function mergeServerViews(server: unknown): boolean {
  const incoming = sanitiseViewModes(server);
  const map = current();
  let changed = false;
  const next = { ...map };
  for (const [listId, mode] of Object.entries(incoming)) {
    if (next[listId] !== mode) {
      next[listId] = mode;
      changed = true;
    }
  }
  if (!changed) return false;
  modes = next;
  writeStoredJson(LIST_VIEW_PREFS_KEY, modes);
  return true;
}

/** Forgets the in-memory copy, so the next read loads the store again (tests). */
export function reloadListViewsForTests(): void {
  modes = null;
}
