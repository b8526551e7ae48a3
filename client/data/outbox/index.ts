// The application's outbox: one queue per run, stored in "tuvo-outbox", replayed through the
// request layer and triggered by the connectivity signal.

import { useSyncExternalStore } from "react";
import { isOnline, onReconnect } from "../../protocol";
import { createOutbox, type OutboxState } from "./outbox";
import { wireOutboxTriggers } from "./triggers";
import type { DeadLetterListener } from "./outbox";
import type { DeadLetter, OutboxOp } from "./types";

export type {
  DeadLetter,
  NotePatch,
  OutboxEntry,
  OutboxOp,
  OutboxOpKind,
  UnavailableRun,
} from "./types";
export type { DeadLetterListener, DrainOptions, OutboxState } from "./outbox";
export {
  MAX_TRIES,
  UNAVAILABLE_BACKOFF_MS,
  UNAVAILABLE_LIMIT_MS,
  UNAVAILABLE_MAX_BACKOFF_MS,
} from "./outbox";
export { deadLetterMessage } from "./deadLetterMessage";
export { SAFETY_NET_MS } from "./triggers";
export { isOfflineError } from "./replay";

const outbox = createOutbox({ isOnline });
let started = false;

export interface StartOutboxOptions {
  /** The signed-in user's id (null when signed out or not yet known). */
  currentUserId?: () => string | null;
}

/**
 * Wires the drain triggers once (later calls do nothing). `afterDrain` runs when a pass that made
 * progress has emptied the queue; the application invalidates every cached entry there.
 */
export function startOutbox(afterDrain?: () => void, options: StartOutboxOptions = {}): void {
  if (started) return;
  started = true;
  outbox.setAfterDrain(afterDrain);
  outbox.setCurrentUser(options.currentUserId);
  wireOutboxTriggers(outbox, {
    onReconnect,
    document: typeof document === "undefined" ? null : document,
  });
}

/** Queues a change and starts a drain without waiting for it. Never fails. */
export function enqueue(op: OutboxOp): Promise<void> {
  return outbox.enqueue(op);
}

/** Runs `run`; if it fails offline, queues `op` and resolves with nothing. */
export function queueOnOffline<T>(op: OutboxOp, run: () => Promise<T>): Promise<T | undefined> {
  return outbox.queueOnOffline(op, run);
}

/** One drain pass; `force` tries the network even when the platform reports offline. */
export function drainOutbox(force = false): Promise<void> {
  return outbox.drainOutbox(force);
}

export function pendingCount(): number {
  return outbox.pendingCount();
}

/** The pending count and whether a pass is running; a new object only when one changes. */
export function outboxState(): OutboxState {
  return outbox.state();
}

export function subscribeOutbox(listener: () => void): () => void {
  return outbox.subscribeOutbox(listener);
}

export function deadLettered(): Promise<DeadLetter[]> {
  return outbox.deadLettered();
}

/** Listens for changes moved to the dead letters (to tell the person). */
export function subscribeDeadLetters(listener: DeadLetterListener): () => void {
  return outbox.subscribeDeadLetters(listener);
}

/** The signed-in user may have changed: the pending count becomes that user's. */
export function outboxUserChanged(): void {
  outbox.userChanged();
}

/** Resolves once every change queued so far has been stored. */
export function outboxWritten(): Promise<void> {
  return outbox.written();
}

/** Reads the queue once so the pending count reflects entries left by an earlier run. */
export function seedOutbox(): Promise<void> {
  return outbox.seed();
}

/** The live pending count, for the sync indicator. */
export function usePendingSync(): number {
  return useSyncExternalStore(subscribeOutbox, pendingCount, pendingCount);
}

/** The live pending count and draining flag (the indicator's "syncing" state). */
export function useOutboxState(): OutboxState {
  return useSyncExternalStore(subscribeOutbox, outboxState, outboxState);
}
