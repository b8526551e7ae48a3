// Which folders of the lists tree are collapsed. Only collapsed folders are stored (expanded is
// the default): a map from list id to true, in the per-device store and mirrored to the server
// preference of the same name. At sign-in the service's collapsed folders are merged in; the merge
// never expands anything.

import { useCallback, useSyncExternalStore } from "react";
import {
  pushServerPref,
  readStoredText,
  registerServerPref,
  writeStoredJson,
} from "../../../services/settings";

export const FOLDER_COLLAPSED_KEY = "tasklist:folder-collapsed";

type CollapsedMap = Readonly<Record<string, true>>;

/** The ids whose stored value is exactly true; anything else is ignored. */
export function parseCollapsed(value: unknown): Record<string, true> {
  const out: Record<string, true> = {};
  if (!value || typeof value !== "object" || Array.isArray(value)) return out;
  for (const [id, flag] of Object.entries(value)) if (flag === true) out[id] = true;
  return out;
}

function load(): CollapsedMap {
  const text = readStoredText(FOLDER_COLLAPSED_KEY);
  if (text === null) return {};
  try {
    return parseCollapsed(JSON.parse(text));
  } catch {
    return {};
  }
}

let collapsed: CollapsedMap = load();
const listeners = new Set<() => void>();

function replace(next: CollapsedMap): void {
  collapsed = next;
  for (const listener of [...listeners]) listener();
}

export function isFolderCollapsed(listId: string): boolean {
  return collapsed[listId] === true;
}

/** Collapsing stores true, expanding removes the entry; an unchanged value does nothing. */
export function saveFolderCollapsed(listId: string, value: boolean): void {
  if (isFolderCollapsed(listId) === value) return;
  const next: Record<string, true> = { ...collapsed };
  if (value) next[listId] = true;
  else delete next[listId];
  replace(next);
  writeStoredJson(FOLDER_COLLAPSED_KEY, next);
  pushServerPref(FOLDER_COLLAPSED_KEY, next);
}

/** The service's value at sign-in: its collapsed folders are added; it is not pushed back. */
export function mergeServerCollapsed(value: unknown): void {
  const incoming = parseCollapsed(value);
  const added = Object.keys(incoming).filter((id) => collapsed[id] !== true);
  if (added.length === 0) return;
  const next: Record<string, true> = { ...collapsed, ...incoming };
  replace(next);
  writeStoredJson(FOLDER_COLLAPSED_KEY, next);
}

export function subscribeFolderCollapse(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Whether one folder is collapsed; a row redraws only when its own value changes. */
export function useFolderCollapsed(listId: string): boolean {
  const read = useCallback(() => isFolderCollapsed(listId), [listId]);
  return useSyncExternalStore(subscribeFolderCollapse, read, read);
}

registerServerPref(FOLDER_COLLAPSED_KEY, mergeServerCollapsed);

/** For tests: the store as if loaded afresh from the per-device store. */
export function reloadFolderCollapseForTest(): void {
  replace(load());
}
