// One test run of the optimistic operations: a query cache with observers standing in for the
// open views, the service stand-in (data/testing/fakeService.ts), a fresh outbox and offline
// snapshot over their own in-memory databases, and ports that record the sounds played.

import {
  QueryObserver,
  type QueryClient,
  type QueryKey,
  type QueryObserverOptions,
} from "@tanstack/react-query";
import { IDBFactory } from "fake-indexeddb";
import { vi } from "vitest";
import type { Task } from "../../../protocol";
import { createOfflineCache } from "../../offline/offlineCache";
import { createSnapshotStore } from "../../offline/snapshotStore";
import { createOutbox, type Outbox } from "../../outbox/outbox";
import { createOutboxStore } from "../../outbox/outboxStore";
import { createAppQueryClient } from "../../query/client";
import type { SoundName } from "../../ports/services";
import { resetToastsForTest } from "../../ports/testing";
import type { OpContext, OptimisticPorts } from "../ports";
import { resetOptimisticStores } from "../stores/reset";
import { installFakeService, type FakeWorld } from "../../testing/fakeService";

export const NOW = new Date("2026-05-01T10:00:00.000Z");

/** `seed`: the service's tasks; `world`: its lists, statuses and workspaces. */
export function setupRun(seed: Task[] = [], world: Omit<FakeWorld, "tasks"> = {}) {
  resetOptimisticStores();
  resetToastsForTest();
  const factory = new IDBFactory();
  const service = installFakeService({ ...world, tasks: seed });
  const client = createAppQueryClient({ showError: () => {} });
  const sounds: SoundName[] = [];
  let online = true;
  const newOutbox = (): Outbox =>
    createOutbox({ store: createOutboxStore(() => factory), isOnline: () => online });
  const outbox = newOutbox();
  const attachFiles = vi.fn<OptimisticPorts["attachFiles"]>(() => Promise.resolve());
  const ports: OptimisticPorts = {
    enqueue: (op) => outbox.enqueue(op),
    playSound: (name) => sounds.push(name),
    attachFiles,
    now: () => NOW,
  };
  const ctx: OpContext = { client, ports };
  const unsubscribers: (() => void)[] = [];
  const snapshots = () =>
    createOfflineCache({
      store: createSnapshotStore(() => factory),
      buildId: "test",
      events: null,
    });

  return {
    client,
    service,
    ctx,
    ports,
    sounds,
    outbox,
    attachFiles,
    /** The device goes offline: nothing reaches the service and the outbox does not drain. */
    goOffline() {
      online = false;
      service.offline();
    },
    goOnline() {
      online = true;
      service.healthy();
    },
    /** Opens a view on the entry (an active observer) and waits for its first data. */
    async open<T>(options: { queryKey: QueryKey; queryFn?: unknown }): Promise<T> {
      const observer = new QueryObserver(client, options as QueryObserverOptions);
      unsubscribers.push(observer.subscribe(() => {}));
      await vi.waitFor(() => {
        if (observer.getCurrentResult().status !== "success") throw new Error("still loading");
      });
      return client.getQueryData(options.queryKey) as T;
    },
    data<T>(key: QueryKey): T {
      return client.getQueryData(key) as T;
    },
    /**
     * Quits and starts again: the snapshot is written and read into a new cache, and a new
     * outbox is seeded from the same database.
     */
    async restart(): Promise<{ client: QueryClient; outbox: Outbox }> {
      await snapshots().flush(client);
      const next = createAppQueryClient({ showError: () => {} });
      await snapshots().restoreQueryCache(next);
      const nextOutbox = newOutbox();
      await nextOutbox.seed();
      return { client: next, outbox: nextOutbox };
    },
    close() {
      for (const stop of unsubscribers) stop();
      client.clear();
      vi.unstubAllGlobals();
    },
  };
}

export type Run = ReturnType<typeof setupRun>;
