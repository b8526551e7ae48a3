// The last location: the pathname plus query of the last resumable screen, with the open task
// folded in as `task=<id>`, so a cold start resumes there. Kept in the per-device store under
// "tasklist:last-location" (a JSON string) and mirrored to the server preference of that name.
// A value arriving from the service at sign-in wins and is not pushed back.

import { useSyncExternalStore } from "react";
import {
  pushServerPref,
  readStoredText,
  registerServerPref,
  removeStored,
  writeStoredJson,
} from "../../services/settings";

export const LAST_LOCATION_KEY = "tasklist:last-location";

const RESUMABLE_PATHS = new Set([
  "/dashboard",
  "/calendar",
  "/notes",
  "/goals",
  "/time",
  "/focus",
  "/organize",
]);

/** Whether a screen at `pathname` is resumed by a cold start (settings, search never are). */
export function isResumablePath(pathname: string): boolean {
  return (
    RESUMABLE_PATHS.has(pathname) ||
    pathname.startsWith("/lists/") ||
    pathname.startsWith("/filter/")
  );
}

/** Text that begins with "/" and whose pathname (before the first "?") is resumable. */
export function isAcceptableLocation(value: unknown): value is string {
  return typeof value === "string" && value.startsWith("/") && isResumablePath(value.split("?")[0]);
}

/** The stored JSON text as a location, or null when absent, corrupt or foreign. */
export function parseStoredLocation(text: string | null): string | null {
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return isAcceptableLocation(value) ? value : null;
  } catch {
    return null;
  }
}

/**
 * What the tracker saves for a screen: null when the pathname is not resumable; else the
 * pathname and query with `task` set to the open task (never a "temp-" one) or removed.
 */
export function locationToSave(
  pathname: string,
  search: string,
  openTaskId: string | null,
): string | null {
  if (!isResumablePath(pathname)) return null;
  const params = new URLSearchParams(search);
  if (openTaskId && !openTaskId.startsWith("temp-")) params.set("task", openTaskId);
  else params.delete("task");
  const query = params.toString();
  return query ? `${pathname}?${query}` : pathname;
}

let current: string | null = parseStoredLocation(readStoredText(LAST_LOCATION_KEY));
const listeners = new Set<() => void>();

function notify(): void {
  for (const listener of [...listeners]) listener();
}

export function getLastLocation(): string | null {
  return current;
}

/** Saves a location; reports whether it was taken (acceptable and changed). */
export function saveLastLocation(value: string): boolean {
  if (!isAcceptableLocation(value) || value === current) return false;
  current = value;
  writeStoredJson(LAST_LOCATION_KEY, value);
  pushServerPref(LAST_LOCATION_KEY, value);
  notify();
  return true;
}

/** The service's value at sign-in: it wins, is stored locally and is not pushed back. */
export function hydrateLastLocation(value: unknown): void {
  if (!isAcceptableLocation(value) || value === current) return;
  current = value;
  writeStoredJson(LAST_LOCATION_KEY, value);
  notify();
}

/** Re-reads the per-device store (another window of the interface changed it). */
export function reloadLastLocation(): void {
  const stored = parseStoredLocation(readStoredText(LAST_LOCATION_KEY));
  if (stored === null || stored === current) return;
  current = stored;
  notify();
}

export function subscribeLastLocation(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useLastLocation(): string | null {
  return useSyncExternalStore(subscribeLastLocation, getLastLocation, getLastLocation);
}

/** Sign-out: where this person was is theirs; the next person on the device starts afresh. */
export function forgetLastLocation(): void {
  removeStored(LAST_LOCATION_KEY);
  if (current === null) return;
  current = null;
  notify();
}

registerServerPref(LAST_LOCATION_KEY, hydrateLastLocation, { forget: forgetLastLocation });

if (typeof window !== "undefined") {
  window.addEventListener("storage", (event) => {
    if (event.key === LAST_LOCATION_KEY) reloadLastLocation();
  });
}

/** For tests: the in-memory value as if loaded afresh. */
export function resetLastLocationForTest(value: string | null = null): void {
  current = value;
}
