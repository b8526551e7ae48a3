// Which note folders are collapsed: a map from folder path to true in the per-device store,
// mirrored to the server preference of the same key. At sign-in the service's collapsed folders
// are added (a union of the true entries). Storage failures are ignored.

import { useCallback, useSyncExternalStore } from "react";
import {
  pushServerPref,
  readStoredText,
  registerServerPref,
  writeStoredJson,
} from "../../services/settings";

export const NOTE_FOLDER_COLLAPSED_KEY = "tasklist:note-folder-collapsed";

type Collapsed = Readonly<Record<string, true>>;

function parse(value: unknown): Record<string, true> {
  const out: Record<string, true> = {};
  if (!value || typeof value !== "object" || Array.isArray(value)) return out;
  for (const [path, flag] of Object.entries(value)) if (flag === true) out[path] = true;
  return out;
}

function load(): Collapsed {
  try {
    const text = readStoredText(NOTE_FOLDER_COLLAPSED_KEY);
    return text === null ? {} : parse(JSON.parse(text));
  } catch {
    return {};
  }
}

let collapsed: Collapsed = load();
const listeners = new Set<() => void>();

function replace(next: Collapsed, push: boolean): void {
  collapsed = next;
  try {
    writeStoredJson(NOTE_FOLDER_COLLAPSED_KEY, next);
  } catch {
    // The in-memory value keeps applying.
  }
  if (push) pushServerPref(NOTE_FOLDER_COLLAPSED_KEY, next);
  for (const listener of [...listeners]) listener();
}

export function setNoteFolderCollapsed(path: string, value: boolean): void {
  if ((collapsed[path] === true) === value) return;
  const next: Record<string, true> = { ...collapsed };
  if (value) next[path] = true;
  else delete next[path];
  replace(next, true);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useNoteFolderCollapsed(path: string): boolean {
  const read = useCallback(() => collapsed[path] === true, [path]);
  return useSyncExternalStore(subscribe, read, read);
}

registerServerPref(NOTE_FOLDER_COLLAPSED_KEY, (value) => {
  const incoming = parse(value);
  if (Object.keys(incoming).every((path) => collapsed[path] === true)) return;
  replace({ ...collapsed, ...incoming }, false);
});
