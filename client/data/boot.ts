// What the boot sequence needs from the data layer, as plain functions, in the order it calls
// them: restore the snapshot (at most 1,500 ms), start persisting, start the outbox, render.

import type { QueryClient } from "@tanstack/react-query";
import {
  RESTORE_LIMIT_MS,
  flushSnapshot,
  restoreQueryCache,
  startPersistingQueryCache,
} from "./offline/offlineCache";
import {
  deadLetterMessage,
  drainOutbox,
  outboxUserChanged,
  outboxWritten,
  startOutbox,
  subscribeDeadLetters,
} from "./outbox";
import { toast } from "./ports/services";
import { appQueryClient } from "./query/client";
import { currentUser } from "./query/session";
import { invalidateEverything } from "./query/refresh";

export { appQueryClient };

/** Reads the offline snapshot into the cache; never fails, never waits past the limit. */
export function restoreOfflineCache(client: QueryClient = appQueryClient()): Promise<void> {
  return restoreQueryCache(client, RESTORE_LIMIT_MS);
}

/** Starts writing snapshots of the cache (once per run). */
export function startPersisting(client: QueryClient = appQueryClient()): void {
  startPersistingQueryCache(client);
}

/**
 * Starts the outbox (once per run) with invalidation of every entry as its after-drain action.
 * Queued changes belong to the account that made them: the pending count is the signed-in user's,
 * and when the signed-in user becomes known or changes, the count follows and a drain starts for
 * that user's entries. A change set aside as a dead letter is told in an error toast.
 */
const outboxClients = new WeakSet<QueryClient>();

export function startOutboxFor(client: QueryClient = appQueryClient()): void {
  if (outboxClients.has(client)) return;
  outboxClients.add(client);
  startOutbox(() => void invalidateEverything(client), {
    currentUserId: () => currentUser(client)?.id ?? null,
  });
  let lastUser = currentUser(client)?.id ?? null;
  client.getQueryCache().subscribe((event) => {
    if (event.type !== "updated" || event.query.queryKey[0] !== "me") return;
    const user = currentUser(client)?.id ?? null;
    if (user === lastUser) return;
    lastUser = user;
    outboxUserChanged();
    if (user) void drainOutbox();
  });
  subscribeDeadLetters((letter, error) => {
    toast.error(deadLetterMessage(letter.op, error));
  });
}

/**
 * What the data layer must have stored before the window closes: the snapshot of the cache as it
 * is now, and every queued change. Resolves when both are written; never rejects.
 */
export async function storeBeforeClose(client: QueryClient = appQueryClient()): Promise<void> {
  await Promise.allSettled([flushSnapshot(client), outboxWritten()]);
}

/** The data layer's part of the boot, in order; resolves when the interface may render. */
export async function bootDataLayer(client: QueryClient = appQueryClient()): Promise<QueryClient> {
  await restoreOfflineCache(client);
  startPersisting(client);
  startOutboxFor(client);
  return client;
}
