// Which dashboard sections are minimized: a map from section key to true ("tasklist:widget-
// minimized"), in the per-device store and mirrored to the server preference of the same name.
// Loaded once; every change is written through at once. At sign-in the service's minimized
// sections are added (a union: the service never opens a section minimized here).

import { useCallback, useSyncExternalStore } from "react";
import {
  pushServerPref,
  readStoredText,
  registerServerPref,
  writeStoredJson,
} from "../../services/settings";

export const WIDGET_MINIMIZED_KEY = "tasklist:widget-minimized";

type MinimizedMap = Readonly<Record<string, true>>;

/** The keys whose value is exactly true; anything else (and anything not an object) is ignored. */
export function parseMinimized(value: unknown): Record<string, true> {
  const out: Record<string, true> = {};
  if (!value || typeof value !== "object" || Array.isArray(value)) return out;
  for (const [key, flag] of Object.entries(value)) if (flag === true) out[key] = true;
  return out;
}

function load(): MinimizedMap {
  const text = readStoredText(WIDGET_MINIMIZED_KEY);
  if (text === null) return {};
  try {
    return parseMinimized(JSON.parse(text));
  } catch {
    return {};
  }
}

let minimized: MinimizedMap = load();
const listeners = new Set<() => void>();

function replace(next: MinimizedMap): void {
  minimized = next;
  for (const listener of [...listeners]) listener();
}

export function isWidgetMinimized(key: string): boolean {
  return minimized[key] === true;
}

/** Minimizing stores true, restoring removes the key; an unchanged value does nothing. */
export function setWidgetMinimized(key: string, value: boolean): void {
  if (isWidgetMinimized(key) === value) return;
  const next: Record<string, true> = { ...minimized };
  if (value) next[key] = true;
  else delete next[key];
  replace(next);
  writeStoredJson(WIDGET_MINIMIZED_KEY, next);
  pushServerPref(WIDGET_MINIMIZED_KEY, next);
}

/** The service's value at sign-in: its minimized sections are added; it is not pushed back. */
export function mergeServerMinimized(value: unknown): void {
  const incoming = parseMinimized(value);
  if (Object.keys(incoming).every((key) => minimized[key] === true)) return;
  const next: Record<string, true> = { ...minimized, ...incoming };
  replace(next);
  writeStoredJson(WIDGET_MINIMIZED_KEY, next);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useWidgetMinimized(key: string): boolean {
  const read = useCallback(() => isWidgetMinimized(key), [key]);
  return useSyncExternalStore(subscribe, read, read);
}

registerServerPref(WIDGET_MINIMIZED_KEY, mergeServerMinimized);

/** For tests: the store as if loaded afresh from the per-device store. */
export function reloadWidgetMinimizedForTest(): void {
  replace(load());
}
