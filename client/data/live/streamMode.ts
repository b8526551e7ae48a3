// Stream mode: the service's change events, mapped to key families and coalesced. Events this
// window caused itself (its own client id as their origin) are ignored: the change is already
// shown. The stream is reopened after it ends, with a growing wait while it keeps failing, and at
// once when connectivity returns; every opening after the first adds the resync set, since
// events may have been missed in the gap. So does the first when the cache started from the
// offline snapshot: those rows are what this device saw last, not what the service holds now.

import type { EventStreamConnection, EventStreamOpener } from "../../protocol";
import { createCoalescer } from "./coalescer";
import { ALL_KEYS, familiesOf } from "./scopes";

/** The first wait before reopening a stream that ended; it doubles with each failure in a row. */
export const RECONNECT_MIN_MS = 1_000;
/** The longest wait between attempts. */
export const RECONNECT_MAX_MS = 30_000;

/** The wait before attempt `failures` (1 for the first after an end), jitter not included. */
export function reconnectDelay(failures: number): number {
  return Math.min(
    RECONNECT_MAX_MS,
    RECONNECT_MIN_MS * 2 ** Math.max(0, Math.min(failures - 1, 20)),
  );
}

export interface StreamModeOptions {
  open: EventStreamOpener;
  /** Invalidates every entry whose first key element is in `families`. */
  invalidate(families: readonly string[]): void;
  /** This run's client id: events it caused carry it as their origin. */
  clientId: string;
  /** Calls the listener whenever connectivity returns; answers the unsubscribe function. */
  onReconnect(listener: () => void): () => void;
  isOnline(): boolean;
  /** The cache holds rows restored from the snapshot: the first opening catches up as well. */
  restored?: boolean;
  /** The service refused the stream because the session has ended (401). */
  onSessionEnded?(): void;
  /** In [0, 1): spreads reconnecting windows apart (±20 % of the wait). */
  random?: () => number;
  now?: () => number;
}

interface ChangeEvent {
  scope: string;
  origin?: string;
}

function changeEventOf(data: string): ChangeEvent | null {
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const { scope, origin } = value as Record<string, unknown>;
  if (typeof scope !== "string") return null;
  return typeof origin === "string" ? { scope, origin } : { scope };
}

/** Starts stream mode; answers the stop function (cancels the flush, closes the stream). */
export function startStreamMode(options: StreamModeOptions): () => void {
  const random = options.random ?? Math.random;
  const coalescer = createCoalescer({ invalidate: options.invalidate, now: options.now });
  let connection: EventStreamConnection | null = null;
  /** The attempt whose handlers may act; an older connection's late calls are ignored. */
  let current: object | null = null;
  let opens = 0;
  let failures = 0;
  let retry: ReturnType<typeof setTimeout> | undefined;
  let stopped = false;

  function onMessage(data: string): void {
    const event = changeEventOf(data);
    if (!event) return;
    if (event.origin !== undefined && event.origin === options.clientId) return;
    coalescer.add(familiesOf(event.scope));
  }

  function scheduleRetry(): void {
    if (stopped || retry !== undefined) return;
    // Offline, the next attempt waits for connectivity to return.
    if (!options.isOnline()) return;
    const wait = reconnectDelay(failures) * (0.8 + 0.4 * random());
    retry = setTimeout(connect, wait);
  }

  function connect(): void {
    retry = undefined;
    if (stopped) return;
    const attempt = {};
    current = attempt;
    const live = () => current === attempt && !stopped;
    connection = options.open({
      onOpen() {
        if (!live()) return;
        opens += 1;
        failures = 0;
        if (opens > 1 || options.restored === true) coalescer.add(ALL_KEYS);
      },
      onMessage(data) {
        if (live()) onMessage(data);
      },
      onClose(end) {
        if (!live()) return;
        current = null;
        connection = null;
        failures += 1;
        if (end.status === 401) options.onSessionEnded?.();
        scheduleRetry();
      },
    });
  }

  function restart(): void {
    if (stopped) return;
    if (retry !== undefined) clearTimeout(retry);
    retry = undefined;
    const old = connection;
    current = null;
    connection = null;
    old?.close();
    failures = 0;
    connect();
  }

  const offReconnect = options.onReconnect(restart);
  connect();

  return () => {
    stopped = true;
    offReconnect();
    if (retry !== undefined) clearTimeout(retry);
    retry = undefined;
    current = null;
    connection?.close();
    connection = null;
    coalescer.stop();
  };
}
