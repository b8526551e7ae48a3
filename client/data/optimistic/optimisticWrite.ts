// The one optimistic write: show the change at once, send it, and end in one of three ways.
// - sent: the service took it; `reconcile` brings the cache in line (a refetch, usually).
// - queued: the service could not be reached; `keep` makes the change stand in the cache (which
//   is persisted) and the outbox replays `queue` when the connection returns.
// - restored: the service refused it (or it cannot wait for the connection); what `apply` changed
//   goes back exactly as it was and, with a `failureMessage`, an error toast says so.

import type { OutboxOp } from "../outbox";
import { isOfflineError } from "../outbox";
import { toastError, type OptimisticPorts } from "./ports";

/** Puts back exactly what an `apply` changed. */
export type Restore = () => void;

export interface OptimisticWrite<T> {
  /** Shows the change at once and answers how to take it back; nothing to show when absent. */
  apply?: () => Restore;
  /** The request. */
  send: () => Promise<T>;
  /** Sent: brings the cache in line with the service; awaited before the write resolves. */
  reconcile?: (result: T) => Promise<unknown> | void;
  /** The change as the outbox replays it; without it an offline write is restored. */
  queue?: OutboxOp;
  /** Queued: makes the shown change stand in the cache, before it is queued. */
  keep?: () => void;
  /** Sent or queued: runs once the change stands, before `reconcile`. */
  onStand?: () => void;
  /** Restored: the error toast's text (the service's own message wins); silent when absent. */
  failureMessage?: string;
  /** Restored: runs after the restore and the toast (a refetch of what the service refused). */
  afterFailure?: (error: unknown) => Promise<unknown> | void;
}

export type WriteOutcome<T> =
  { ending: "sent"; result: T } | { ending: "queued" } | { ending: "restored"; error: unknown };

/** Runs one optimistic write to its end; never rejects. */
export async function optimisticWrite<T>(
  ports: Pick<OptimisticPorts, "enqueue">,
  write: OptimisticWrite<T>,
): Promise<WriteOutcome<T>> {
  const restore = write.apply?.();
  let result: T;
  try {
    result = await write.send();
  } catch (error) {
    if (write.queue && isOfflineError(error)) {
      write.keep?.();
      write.onStand?.();
      await ports.enqueue(write.queue);
      return { ending: "queued" };
    }
    restore?.();
    if (write.failureMessage !== undefined) toastError(error, write.failureMessage);
    await write.afterFailure?.(error);
    return { ending: "restored", error };
  }
  write.onStand?.();
  await write.reconcile?.(result);
  return { ending: "sent", result };
}
