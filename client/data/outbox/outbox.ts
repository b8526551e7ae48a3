// The outbox engine: a durable, strictly ordered queue of changes made while offline, replayed
// one request at a time when the connection allows.
//
// In memory it mirrors how many entries each account has queued and the highest `seq` used,
// seeded from the database on first use; the pending count is the signed-in account's share. One
// drain pass runs at a time; a call that arrives during a pass returns at once and relies on the
// next trigger.

import { randomUuid } from "../../protocol/uuid";
import { createOutboxStore, type OutboxStore } from "./outboxStore";
import {
  failureReason,
  isAlreadyApplied,
  isOfflineError,
  isUnavailableError,
  replayOp,
} from "./replay";
import type { DeadLetter, OutboxEntry, OutboxOp } from "./types";

/** Non-offline failures after which an entry becomes a dead letter. */
export const MAX_TRIES = 3;

/**
 * A replay the service's gateway keeps answering 502, 503 or 504 waits like an offline one, but
 * the periodic retry backs off: the first wait is this long and each further answer doubles it, up
 * to `UNAVAILABLE_MAX_BACKOFF_MS`.
 */
export const UNAVAILABLE_BACKOFF_MS = 20_000;
export const UNAVAILABLE_MAX_BACKOFF_MS = 15 * 60_000;
/** After this long of such answers the entry becomes a dead letter. */
export const UNAVAILABLE_LIMIT_MS = 24 * 60 * 60_000;

/** How long the periodic retry waits after the `answers`-th unavailable answer. */
export function unavailableBackoff(answers: number): number {
  const doubled = UNAVAILABLE_BACKOFF_MS * 2 ** Math.max(0, Math.min(answers - 1, 30));
  return Math.min(UNAVAILABLE_MAX_BACKOFF_MS, doubled);
}

/** What a drain pass is told about why it runs. */
export interface DrainOptions {
  /**
   * The periodic safety net: it waits for an entry's back-off after unavailable answers. Passes
   * started by the person or the platform (reconnect, window shown, a new change, start-up) try
   * at once.
   */
  scheduled?: boolean;
}

/** Told when an entry is moved to the dead letters, with the failure that put it there. */
export type DeadLetterListener = (letter: DeadLetter, error: unknown) => void;

export interface OutboxOptions {
  store?: OutboxStore;
  /** Sends one op's request (the real replay by default). */
  send?: (op: OutboxOp) => Promise<unknown>;
  /** The platform's online flag. */
  isOnline?: () => boolean;
  now?: () => number;
  newOpId?: () => string;
}

export interface OutboxState {
  pending: number;
  draining: boolean;
}

export interface Outbox {
  enqueue(op: OutboxOp): Promise<void>;
  queueOnOffline<T>(op: OutboxOp, run: () => Promise<T>): Promise<T | undefined>;
  drainOutbox(force?: boolean, options?: DrainOptions): Promise<void>;
  /** Seeds the in-memory mirror from the database (done once; later calls share it). */
  seed(): Promise<void>;
  pendingCount(): number;
  state(): OutboxState;
  subscribeOutbox(listener: () => void): () => void;
  deadLettered(): Promise<DeadLetter[]>;
  /** Resolves once every change queued so far is in the store (or held in memory). */
  written(): Promise<void>;
  /** What runs after a pass that made progress emptied the queue. */
  setAfterDrain(action: (() => void) | undefined): void;
  /**
   * Scopes the queue to one account: entries record the user who queued them, and the pending
   * count and every pass take only the current user's entries (and those recorded without a
   * user). Other accounts' entries stay queued for when their account signs in again.
   */
  setCurrentUser(read: (() => string | null) | undefined): void;
  /** The signed-in user may have changed: count again for the one the reader names now. */
  userChanged(): void;
  /** Listens for entries moved to the dead letters; answers the function that stops listening. */
  subscribeDeadLetters(listener: DeadLetterListener): () => void;
}

function defaultOpId(): string {
  return (
    randomUuid() ?? `op-${Date.now().toString(36)}-${Math.floor(Math.random() * 1e9).toString(36)}`
  );
}

function defaultOnline(): boolean {
  if (typeof navigator === "undefined" || typeof navigator.onLine !== "boolean") return true;
  return navigator.onLine;
}

export function createOutbox(options: OutboxOptions = {}): Outbox {
  const store = options.store ?? createOutboxStore();
  const send = options.send ?? replayOp;
  const online = options.isOnline ?? defaultOnline;
  const now = options.now ?? Date.now;
  const newOpId = options.newOpId ?? defaultOpId;

  let seeding: Promise<void> | undefined;
  /** Queued entries by the account that queued them ("" for none recorded). */
  const byOwner = new Map<string, number>();
  let total = 0;
  /** The current user's share of the queue, as last counted. */
  let pending = 0;
  let counter = 0;
  let running = false;
  /** Bumped by every enqueue, so a pass can tell whether the queue changed under it. */
  let enqueues = 0;
  let afterDrain: (() => void) | undefined;
  let currentUser: (() => string | null) | undefined;
  let snapshot: OutboxState = { pending: 0, draining: false };
  const listeners = new Set<() => void>();
  const deadListeners = new Set<DeadLetterListener>();
  /** Enqueues whose entry is still being stored. */
  const writes = new Set<Promise<void>>();

  const ownerOf = (entry: OutboxEntry): string => entry.userId ?? "";

  /** The current user as the reader names it: undefined when no reader scopes the queue. */
  function user(): string | null | undefined {
    return currentUser ? currentUser() : undefined;
  }

  function count(): void {
    const who = user();
    if (who === undefined) pending = total;
    else pending = (byOwner.get("") ?? 0) + (who ? (byOwner.get(who) ?? 0) : 0);
  }

  function tally(owner: string, change: number): void {
    const next = Math.max(0, (byOwner.get(owner) ?? 0) + change);
    if (next === 0) byOwner.delete(owner);
    else byOwner.set(owner, next);
    total = Math.max(0, total + change);
  }

  function retally(entries: readonly OutboxEntry[]): void {
    byOwner.clear();
    total = 0;
    for (const entry of entries) tally(ownerOf(entry), 1);
  }

  function signal(): void {
    count();
    if (snapshot.pending === pending && snapshot.draining === running) return;
    snapshot = { pending, draining: running };
    for (const listener of [...listeners]) {
      try {
        listener();
      } catch {
        // A failing listener must not stop the queue.
      }
    }
  }

  function seed(): Promise<void> {
    return (seeding ??= store.all().then((entries) => {
      // Entries may have been queued in memory while the seed was being read.
      for (const entry of entries) tally(ownerOf(entry), 1);
      counter = Math.max(counter, ...entries.map((e) => e.seq), 0);
      signal();
    }));
  }

  function mayReplay(entry: OutboxEntry, who: string | null | undefined): boolean {
    return entry.userId === undefined || who === undefined || entry.userId === who;
  }

  async function enqueue(op: OutboxOp): Promise<void> {
    try {
      await seed();
      const who = user() ?? undefined;
      const entry: OutboxEntry = {
        opId: newOpId(),
        seq: ++counter,
        op,
        createdAt: now(),
        tries: 0,
        ...(who ? { userId: who } : {}),
      };
      enqueues += 1;
      tally(ownerOf(entry), 1);
      signal();
      const write = store.put(entry);
      writes.add(write);
      try {
        await write;
      } finally {
        writes.delete(write);
      }
    } catch {
      // Enqueuing never fails to its caller.
    }
    void drainOutbox();
  }

  async function queueOnOffline<T>(op: OutboxOp, run: () => Promise<T>): Promise<T | undefined> {
    try {
      return await run();
    } catch (error) {
      if (!isOfflineError(error)) throw error;
      await enqueue(op);
      return undefined;
    }
  }

  function settle(entry: OutboxEntry): void {
    tally(ownerOf(entry), -1);
    signal();
  }

  async function bury(entry: OutboxEntry, tries: number, error: unknown): Promise<void> {
    const { unavailable: _run, ...rest } = entry;
    const letter: DeadLetter = { ...rest, tries, reason: failureReason(error) };
    await store.bury(letter);
    settle(entry);
    for (const listener of [...deadListeners]) {
      try {
        listener(letter, error);
      } catch {
        // A failing listener must not stop the queue.
      }
    }
  }

  /**
   * Re-reads the pending count from the store after a pass during which nothing was queued, so
   * the count cannot drift from the queue (for example when another window drained some of it).
   */
  async function resyncCount(enqueuesAtStart: number): Promise<void> {
    if (enqueues !== enqueuesAtStart) return;
    const left = await store.all();
    if (enqueues !== enqueuesAtStart) return;
    retally(left);
    signal();
  }

  async function drainOutbox(force = false, options: DrainOptions = {}): Promise<void> {
    if (running) return;
    running = true;
    let progress = false;
    try {
      await seed();
      count();
      if (pending === 0) return;
      if (!force && !online()) return;
      signal();
      const enqueuesAtStart = enqueues;
      const entries = await store.all();
      const who = user();
      // A replayed entry's removal is stored while the next entry's request is on its way: the
      // store forgets the entry at once (so no later read sees it), and the pass waits for every
      // removal before it ends. The requests themselves still go strictly one after another.
      const removals: Promise<void>[] = [];
      for (const entry of entries) {
        if (!mayReplay(entry, who)) continue;
        // Order is kept: an entry waiting out its back-off holds back the ones behind it.
        if (options.scheduled && entry.unavailable && entry.unavailable.retryAt > now()) break;
        try {
          await send(entry.op);
        } catch (error) {
          if (isOfflineError(error)) break;
          if (isUnavailableError(error)) {
            const at = now();
            const since = entry.unavailable?.since ?? at;
            if (at - since >= UNAVAILABLE_LIMIT_MS) {
              await bury(entry, entry.tries, error);
              continue;
            }
            const answers = (entry.unavailable?.answers ?? 0) + 1;
            const unavailable = { since, answers, retryAt: at + unavailableBackoff(answers) };
            await store.put({ ...entry, unavailable });
            break;
          }
          if (!isAlreadyApplied(entry.op, error)) {
            const tries = entry.tries + 1;
            if (tries < MAX_TRIES) {
              const { unavailable: _run, ...rest } = entry;
              await store.put({ ...rest, tries });
              break;
            }
            await bury(entry, tries, error);
            continue;
          }
        }
        removals.push(store.remove(entry.seq));
        settle(entry);
        progress = true;
      }
      await Promise.all(removals);
      await resyncCount(enqueuesAtStart);
    } catch {
      // The store never throws; anything else ends the pass and waits for the next trigger.
    } finally {
      running = false;
      signal();
    }
    if (progress && pending === 0) afterDrain?.();
  }

  return {
    enqueue,
    queueOnOffline,
    drainOutbox,
    seed,
    pendingCount: () => pending,
    state: () => snapshot,
    subscribeOutbox(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    deadLettered: () => store.dead(),
    written: () => Promise.all([...writes]).then(() => {}),
    setAfterDrain(action) {
      afterDrain = action;
    },
    setCurrentUser(read) {
      currentUser = read;
      signal();
    },
    userChanged: signal,
    subscribeDeadLetters(listener) {
      deadListeners.add(listener);
      return () => deadListeners.delete(listener);
    },
  };
}
