// The offline snapshot: a copy of the query cache on the device, restored before the first paint
// and rewritten a second after the cache settles.
//
// It persists reads only (queued writes live in the outbox) and is purely a speed-up: when the
// database is unavailable every entry point quietly does nothing.

import type { Query, QueryClient } from "@tanstack/react-query";
import { BUILD_ID } from "./buildId";
import {
  createSnapshotStore,
  type Snapshot,
  type SnapshotEntry,
  type SnapshotStore,
} from "./snapshotStore";

/** A snapshot older than this is discarded at start-up. */
export const MAX_AGE = 86_400_000;
/** Quiet time after the last cache change before a snapshot is written. */
export const WRITE_DEBOUNCE = 1_000;
/** The longest start-up waits for the snapshot. */
export const RESTORE_LIMIT_MS = 1_500;
/**
 * The per-device key that says the cache changed after the last snapshot was written. Set
 * synchronously on the first change, cleared once a snapshot that holds every change is written.
 */
export const BEHIND_KEY = "tuvo:snapshot-behind";

/**
 * A flag that survives the page: a reload or quit can cut the last snapshot write short (a
 * database write started while the page unloads may never commit), and the flag is how the next
 * start knows that the snapshot it reads is older than what was last shown.
 */
export interface BehindFlag {
  isSet(): boolean;
  set(): void;
  clear(): void;
}

function localStorageFlag(key: string): BehindFlag | null {
  try {
    if (typeof localStorage === "undefined") return null;
  } catch {
    return null;
  }
  const guarded = (action: () => void) => {
    try {
      action();
    } catch {
      // Persistence is best-effort.
    }
  };
  return {
    isSet: () => {
      try {
        return localStorage.getItem(key) !== null;
      } catch {
        return false;
      }
    },
    set: () => guarded(() => localStorage.setItem(key, "1")),
    clear: () => guarded(() => localStorage.removeItem(key)),
  };
}

export interface OfflineCacheOptions {
  store?: SnapshotStore;
  buildId?: string;
  now?: () => number;
  /** Where visibility and tear-down events come from (tests pass their own). */
  events?: { window: Window; document: Document } | null;
  /** The "snapshot is behind" flag; the device's local storage by default, null for none. */
  behind?: BehindFlag | null;
}

export interface OfflineCache {
  restoreQueryCache(client: QueryClient, limitMs?: number): Promise<void>;
  /**
   * Whether the last restore put stored rows into the cache: they are what this device saw last,
   * not what the service holds now, so the first live-update connection catches up on them.
   */
  restoredFromSnapshot(): boolean;
  /** Starts writing snapshots; a second call does nothing. Returns a stop function. */
  startPersistingQueryCache(client: QueryClient): () => void;
  /** Deletes the stored snapshot; does not wait for the deletion. */
  purgeQueryCache(): void;
  /** Writes a snapshot at once (the hide / tear-down path). */
  flush(client: QueryClient): Promise<void>;
}

const TIMED_OUT = Symbol("timed out");

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function isEntry(value: unknown): value is SnapshotEntry {
  return (
    isRecord(value) &&
    Array.isArray(value.key) &&
    typeof value.dataUpdatedAt === "number" &&
    value.data !== undefined
  );
}

function isSignedOutMarker(query: Query): boolean {
  return query.queryKey.length === 1 && query.queryKey[0] === "me" && query.state.data === null;
}

/**
 * The entries worth persisting: every successful entry with data (null is data). Once the session
 * entry says "signed out", only that entry is kept, so a previous account's lists and tasks never
 * reach the disk again after the purge.
 */
export function persistedEntries(client: QueryClient): SnapshotEntry[] {
  const queries = client.getQueryCache().getAll();
  const held = queries.filter((q) => q.state.status === "success" && q.state.data !== undefined);
  const chosen = held.some(isSignedOutMarker) ? held.filter(isSignedOutMarker) : held;
  // An entry invalidated but not refetched yet (a change event that came in just before the page
  // went away) is stored as stale, so the next run refetches it instead of trusting it.
  return chosen.map((q) => ({
    key: q.queryKey,
    data: q.state.data,
    dataUpdatedAt: q.state.isInvalidated ? 0 : q.state.dataUpdatedAt,
  }));
}

function defaultEvents(): OfflineCacheOptions["events"] {
  return typeof window === "undefined" || typeof document === "undefined"
    ? null
    : { window, document };
}

export function createOfflineCache(options: OfflineCacheOptions = {}): OfflineCache {
  const store = options.store ?? createSnapshotStore();
  const buildId = options.buildId ?? BUILD_ID;
  const now = options.now ?? Date.now;
  const behind = options.behind === undefined ? localStorageFlag(BEHIND_KEY) : options.behind;
  let persisting = false;
  // Cache changes seen since persisting started; a write that began at the current count holds
  // every one of them.
  let changes = 0;
  let flaggedBehind = false;
  let restored = false;

  const snapshotOf = (client: QueryClient): Snapshot => ({
    buster: buildId,
    savedAt: now(),
    state: persistedEntries(client),
  });

  const flush = async (client: QueryClient) => {
    const upTo = changes;
    await store.write(snapshotOf(client));
    if (flaggedBehind && changes === upTo) {
      flaggedBehind = false;
      behind?.clear();
    }
  };

  async function restoreQueryCache(client: QueryClient, limitMs = RESTORE_LIMIT_MS): Promise<void> {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const deadline = new Promise<typeof TIMED_OUT>((resolve) => {
      timer = setTimeout(() => resolve(TIMED_OUT), limitMs);
    });
    try {
      const stored = await Promise.race([store.read(), deadline]);
      if (stored === TIMED_OUT || !isRecord(stored)) return;
      const fresh =
        stored.buster === buildId &&
        typeof stored.savedAt === "number" &&
        now() - stored.savedAt <= MAX_AGE;
      if (!fresh) {
        void store.remove();
        return;
      }
      const entries = Array.isArray(stored.state) ? stored.state.filter(isEntry) : [];
      // When the last run changed the cache after its last written snapshot, the stored rows are
      // still shown but count as stale, so every view refetches what it observes.
      const outdated = behind?.isSet() === true;
      const cache = client.getQueryCache();
      for (const entry of entries) {
        const existing = cache.find({ queryKey: entry.key, exact: true });
        if (
          existing &&
          existing.state.data !== undefined &&
          existing.state.dataUpdatedAt >= entry.dataUpdatedAt
        ) {
          continue;
        }
        client.setQueryData(entry.key, entry.data, {
          updatedAt: outdated ? 0 : entry.dataUpdatedAt,
        });
        restored = true;
      }
    } catch {
      // A broken snapshot restores nothing.
    } finally {
      clearTimeout(timer);
    }
  }

  function startPersistingQueryCache(client: QueryClient): () => void {
    if (persisting) return () => {};
    persisting = true;
    let timer: ReturnType<typeof setTimeout> | undefined;

    const writeNow = () => {
      clearTimeout(timer);
      timer = undefined;
      void flush(client);
    };
    // A run that starts from an outdated snapshot keeps the flag until its own first write.
    flaggedBehind = behind?.isSet() === true;
    const unsubscribe = client.getQueryCache().subscribe(() => {
      changes += 1;
      if (!flaggedBehind) {
        flaggedBehind = true;
        behind?.set();
      }
      clearTimeout(timer);
      timer = setTimeout(writeNow, WRITE_DEBOUNCE);
    });

    const events = options.events === undefined ? defaultEvents() : options.events;
    const onVisibility = () => {
      if (events?.document.visibilityState === "hidden") writeNow();
    };
    events?.document.addEventListener("visibilitychange", onVisibility);
    events?.window.addEventListener("pagehide", writeNow);
    events?.window.addEventListener("beforeunload", writeNow);

    return () => {
      clearTimeout(timer);
      unsubscribe();
      events?.document.removeEventListener("visibilitychange", onVisibility);
      events?.window.removeEventListener("pagehide", writeNow);
      events?.window.removeEventListener("beforeunload", writeNow);
      persisting = false;
    };
  }

  return {
    restoreQueryCache,
    restoredFromSnapshot: () => restored,
    startPersistingQueryCache,
    purgeQueryCache: () => void store.remove(),
    flush,
  };
}

const offline = createOfflineCache();

/** Reads the snapshot into the cache; resolves when done, after `limitMs`, or on any failure. */
export const restoreQueryCache = offline.restoreQueryCache;
export const restoredFromSnapshot = offline.restoredFromSnapshot;
export const startPersistingQueryCache = offline.startPersistingQueryCache;
export const purgeQueryCache = offline.purgeQueryCache;
/** Writes a snapshot of the cache now (tests and benchmarks; the app writes on its own). */
export const flushSnapshot = offline.flush;
