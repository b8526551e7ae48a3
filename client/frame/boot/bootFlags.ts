// The signals between a successful boot and the boot-recovery guard (assets/boot-recover.js).

import { removeScratch } from "./scratch";

export const RECOVER_AT_KEY = "boot-recover-at";
export const RECOVER_COUNT_KEY = "boot-recover-n";
export const FRESH_PARAM = "__fresh";

declare global {
  interface Window {
    __appBooted?: boolean;
  }
}

/** Sets the booted flag the guard waits for. */
export function markBooted(): void {
  window.__appBooted = true;
}

/** A successful boot: the guard's counters go, so its limit bounds consecutive failures only. */
export function clearRecoveryCounters(): void {
  removeScratch(RECOVER_AT_KEY);
  removeScratch(RECOVER_COUNT_KEY);
}

/** The address without `name` in its query (pathname, other parameters and fragment kept). */
export function withoutQueryParams(
  location: Pick<Location, "pathname" | "search" | "hash">,
  names: readonly string[],
): string | null {
  const params = new URLSearchParams(location.search);
  if (!names.some((name) => params.has(name))) return null;
  for (const name of names) params.delete(name);
  const query = params.toString();
  return `${location.pathname}${query ? `?${query}` : ""}${location.hash}`;
}

/** Removes parameters from the address by replacing the current history entry. */
export function scrubQueryParams(names: readonly string[]): void {
  const next = withoutQueryParams(window.location, names);
  if (next !== null) window.history.replaceState(window.history.state, "", next);
}
