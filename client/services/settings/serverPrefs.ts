// Cross-device synchronisation of the per-device preference stores. Each store registers its key
// with a hydrate function; changes are written through to the service 400 ms after the last
// change of that key; once per sign-in the service's values are folded in (the service wins);
// sign-out forgets everything so the next account neither inherits nor overwrites anything.

import { isPlainObject } from "./appSettings";
import { api, type PreferenceMap } from "../../protocol";

export const PREF_WRITE_DEBOUNCE_MS = 400;

export type HydratePref = (value: unknown) => void;

const registry = new Map<string, HydratePref>();
/** Stores whose value belongs to the signed-in person and must not outlive their session. */
const forgetters = new Map<string, () => void>();
const pending = new Map<string, { value: unknown; timer: ReturnType<typeof setTimeout> }>();
let fetched: PreferenceMap | null = null;
let enabled = false;
let hydrated = false;
let waiters: Array<() => void> = [];
let inFlight: Promise<void> | null = null;
// Asked for at start, before the signed-in user is known (see prefetchServerPrefs).
let early: { generation: number; answer: Promise<PreferenceMap> } | null = null;
/** Bumped by every reset, so an answer that arrives after sign-out is dropped. */
let generation = 0;

function quietly(run: () => void): void {
  try {
    run();
  } catch {
    // A store that cannot take a value keeps its local one; a failing waiter stops nobody.
  }
}

/**
 * Remembers a store's hydrate function; applies an already fetched value at once. A store whose
 * value is personal (not a device preference) passes `forget`, which sign-out calls so the next
 * person on this device does not inherit it.
 */
export function registerServerPref(
  key: string,
  hydrate: HydratePref,
  options: { forget?: () => void } = {},
): void {
  registry.set(key, hydrate);
  if (options.forget) forgetters.set(key, options.forget);
  else forgetters.delete(key);
  const value = fetched?.[key];
  if (value !== undefined && value !== null) quietly(() => hydrate(value));
}

/** Writes on their way to the service; each leaves the set once answered (or failed). */
const sending = new Set<Promise<void>>();

function send(key: string): void {
  const entry = pending.get(key);
  pending.delete(key);
  if (!entry) return;
  clearTimeout(entry.timer);
  // The per-device copy holds the value whatever the service answers.
  const write: Promise<void> = api.setPreference(key, entry.value).then(
    () => {},
    () => {},
  );
  sending.add(write);
  void write.then(() => sending.delete(write));
}

/** Writes `value` through to the service 400 ms after the last change of `key`. */
export function pushServerPref(key: string, value: unknown): void {
  if (!enabled) return;
  const previous = pending.get(key);
  if (previous) clearTimeout(previous.timer);
  const timer = setTimeout(() => send(key), PREF_WRITE_DEBOUNCE_MS);
  pending.set(key, { value, timer });
  listenForPageHide();
}

/**
 * Sends every write still waiting for its debounce at once; resolves when those and any writes
 * already on their way have been answered (or failed). Never rejects.
 */
export function flushServerPrefs(): Promise<void> {
  for (const key of [...pending.keys()]) send(key);
  return Promise.all([...sending]).then(() => {});
}

// A change made just before the window is hidden or closed must not wait for a timer that
// will never fire: otherwise the next start would fold the older service value back in.
let listening = false;
function listenForPageHide(): void {
  if (listening || typeof window === "undefined") return;
  listening = true;
  window.addEventListener("pagehide", () => void flushServerPrefs());
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") void flushServerPrefs();
  });
}

function markHydrated(): void {
  if (hydrated) return;
  hydrated = true;
  const called = waiters;
  waiters = [];
  for (const waiter of called) quietly(waiter);
}

/**
 * Called when a signed-in user becomes known. Write-through is enabled at once (so changes made
 * while the fetch runs are sent); then every registered store gets the service's value. A failed
 * fetch keeps the local values. Either way "hydrated" is signalled, once per sign-in.
 */
/**
 * Starts reading the service's preferences at start-up, beside the who-am-I read, so the home
 * redirect that waits for them is not held up by a request sent only once the frame has drawn.
 * The answer is the session's own (its cookie); a sign-out meanwhile discards it, and a failed
 * one (signed out at start) is read again when the user is known.
 */
export function prefetchServerPrefs(): void {
  if (early || inFlight) return;
  const answer = api.preferences();
  answer.catch(() => {});
  early = { generation, answer };
}

function readPreferences(mine: number): Promise<PreferenceMap> {
  const started = early;
  early = null;
  if (!started || started.generation !== mine) return api.preferences();
  return started.answer.catch(() => api.preferences());
}

export function hydrateServerPrefs(): Promise<void> {
  if (inFlight) return inFlight;
  enabled = true;
  const mine = generation;
  inFlight = (async () => {
    let map: PreferenceMap;
    try {
      map = await readPreferences(mine);
    } catch {
      if (mine === generation) markHydrated();
      return;
    }
    if (mine !== generation) return; // signed out meanwhile
    fetched = isPlainObject(map) ? map : {};
    for (const [key, hydrate] of registry) {
      const value = fetched[key];
      if (value !== undefined && value !== null) quietly(() => hydrate(value));
    }
    markHydrated();
  })();
  return inFlight;
}

/** On sign-out: no write-through, nothing fetched, nothing pending, not hydrated. */
export function resetServerPrefs(): void {
  generation++;
  enabled = false;
  hydrated = false;
  waiters = [];
  fetched = null;
  inFlight = null;
  early = null;
  for (const { timer } of pending.values()) clearTimeout(timer);
  pending.clear();
  for (const forget of forgetters.values()) quietly(forget);
}

export function arePrefsHydrated(): boolean {
  return hydrated;
}

/** Calls `callback` once when hydration completes (at once if it already has). */
export function onPrefsHydrated(callback: () => void): () => void {
  if (hydrated) {
    quietly(callback);
    return () => {};
  }
  const waiter = (): void => callback();
  waiters.push(waiter);
  return () => {
    waiters = waiters.filter((w) => w !== waiter);
  };
}
