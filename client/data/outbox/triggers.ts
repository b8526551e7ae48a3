// When the outbox drains: on reconnect, when the window comes back, once at start-up, after every
// enqueue (the engine does that itself) and, while anything is pending, every 20 seconds as a
// forced safety net that tries the network even if the platform still claims to be offline (and
// that waits out an entry's back-off while the service's gateway answers it is unavailable).

import type { Outbox } from "./outbox";

/** The forced safety-net drain interval while entries are pending. */
export const SAFETY_NET_MS = 20_000;

export interface TriggerSources {
  onReconnect(listener: () => void): () => void;
  /** The document whose visibility brings a drain; null where there is none. */
  document: Document | null;
}

/** Wires the triggers; returns a function that unwires them (tests, hot reload). */
export function wireOutboxTriggers(outbox: Outbox, sources: TriggerSources): () => void {
  const drain = () => void outbox.drainOutbox();
  const offReconnect = sources.onReconnect(drain);

  const doc = sources.document;
  const onVisibility = () => {
    if (doc?.visibilityState === "visible") drain();
  };
  doc?.addEventListener("visibilitychange", onVisibility);

  let safetyNet: ReturnType<typeof setInterval> | undefined;
  const armSafetyNet = () => {
    const pending = outbox.pendingCount() > 0;
    if (pending && safetyNet === undefined) {
      safetyNet = setInterval(
        () => void outbox.drainOutbox(true, { scheduled: true }),
        SAFETY_NET_MS,
      );
    } else if (!pending && safetyNet !== undefined) {
      clearInterval(safetyNet);
      safetyNet = undefined;
    }
  };
  const offCount = outbox.subscribeOutbox(armSafetyNet);
  armSafetyNet();

  // Entries left by a previous run that ended offline.
  drain();

  return () => {
    offReconnect();
    offCount();
    doc?.removeEventListener("visibilitychange", onVisibility);
    if (safetyNet !== undefined) clearInterval(safetyNet);
    safetyNet = undefined;
  };
}
