// The outbox engine: a durable, strictly ordered queue of changes made while offline, replayed
// one request at a time when the connection allows.
//
// In memory it mirrors the pending count and the highest `seq` used, seeded from the database on
// first use. One drain pass runs at a time; a call that arrives during a pass returns at once and
// relies on the next trigger.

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
  drainOutbox(force?: boolean): Promise<void>;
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
   * Scopes replays to one account: entries record the user who queued them, and a pass replays
   * only the current user's entries (and those recorded without a user).
   */
  setCurrentUser(read: (() => string | null) | undefined): void;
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
  let pending = 0;
  let counter = 0;
  let running = false;
  /** Bumped by every enqueue, so a pass can tell whether the queue changed under it. */
  let enqueues = 0;
  let afterDrain: (() => void) | undefined;
  let currentUser: (() => string | null) | undefined;
  let snapshot: OutboxState = { pending: 0, draining: false };
  const listeners = new Set<() => void>();
  /** Enqueues whose entry is still being stored. */
  const writes = new Set<Promise<void>>();

  function signal(): void {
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
      pending += entries.length;
      counter = Math.max(counter, ...entries.map((e) => e.seq), 0);
      signal();
    }));
  }

  function mayReplay(entry: OutboxEntry, user: string | null | undefined): boolean {
    return entry.userId === undefined || user === undefined || entry.userId === user;
  }

  async function enqueue(op: OutboxOp): Promise<void> {
    try {
      await seed();
      const user = currentUser?.() ?? undefined;
      const entry: OutboxEntry = {
        opId: newOpId(),
        seq: ++counter,
        op,
        createdAt: now(),
        tries: 0,
        ...(user ? { userId: user } : {}),
      };
      enqueues += 1;
      pending += 1;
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

  function settle(): void {
    pending = Math.max(0, pending - 1);
    signal();
  }

  /**
   * Re-reads the pending count from the store after a pass during which nothing was queued, so
   * the count cannot drift from the queue (for example when another window drained some of it).
   */
  async function resyncCount(enqueuesAtStart: number): Promise<void> {
    if (enqueues !== enqueuesAtStart) return;
    const left = await store.all();
    if (enqueues !== enqueuesAtStart) return;
    pending = left.length;
    signal();
  }

  async function drainOutbox(force = false): Promise<void> {
    if (running) return;
    running = true;
    let progress = false;
    try {
      await seed();
      if (pending === 0) return;
      if (!force && !online()) return;
      signal();
      const enqueuesAtStart = enqueues;
      const entries = await store.all();
      const user = currentUser ? currentUser() : undefined;
      // A replayed entry's removal is stored while the next entry's request is on its way: the
      // store forgets the entry at once (so no later read sees it), and the pass waits for every
      // removal before it ends. The requests themselves still go strictly one after another.
      const removals: Promise<void>[] = [];
      for (const entry of entries) {
        if (!mayReplay(entry, user)) continue;
        try {
          await send(entry.op);
        } catch (error) {
          if (isOfflineError(error) || isUnavailableError(error)) break;
          if (!isAlreadyApplied(entry.op, error)) {
            const tries = entry.tries + 1;
            if (tries < MAX_TRIES) {
              await store.put({ ...entry, tries });
              break;
            }
            await store.bury({ ...entry, tries, reason: failureReason(error) });
            settle();
            continue;
          }
        }
        removals.push(store.remove(entry.seq));
        settle();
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
    },
  };
}
