// Test hook for end-to-end runs and benchmarks: exposes the outbox and the offline snapshot to the
// page as `window.__tuvoData`, but only when the page defined `window.__TUVO_TEST_HOOK__ = true`
// before the interface loaded (the harness does so with an init script). Nothing in the
// application sets that flag, and the handle offers nothing a page script could not already do.

import { QueryClient } from "@tanstack/react-query";
import { startOutboxFor } from "./boot";
import { RESTORE_LIMIT_MS, createOfflineCache, flushSnapshot } from "./offline/offlineCache";
import {
  deadLettered,
  drainOutbox,
  enqueue,
  outboxState,
  pendingCount,
  seedOutbox,
  type DeadLetter,
  type OutboxOp,
  type OutboxState,
} from "./outbox";
import { queries } from "./query/catalogue";
import { appQueryClient } from "./query/client";

export interface DataDebugHandle {
  /** Loads the session entry and starts the outbox (once), then seeds its count. */
  start(): Promise<{ userId: string | null; pending: number }>;
  enqueue(op: OutboxOp): Promise<void>;
  drainOutbox(force?: boolean): Promise<void>;
  pendingCount(): number;
  outboxState(): OutboxState;
  deadLettered(): Promise<DeadLetter[]>;
  /**
   * Adds `entries` list trees of about `bytesEach` to the application's cache and writes the
   * snapshot now (kept by the application's own persistence, if it runs, across reloads).
   */
  writeSnapshot(entries: number, bytesEach: number): Promise<void>;
  /**
   * Restores the stored snapshot into an empty cache through a fresh database connection, as a
   * cold start does; reports the time taken and how many of those list trees came back.
   */
  timeRestore(limitMs?: number): Promise<{ ms: number; entries: number }>;
}

declare global {
  interface Window {
    __TUVO_TEST_HOOK__?: boolean;
    __tuvoData?: DataDebugHandle;
  }
}

const BENCH = "bench-list-";
const benchKey = (i: number) => ["tasks", "tree", `${BENCH}${i}`, "list", false, false] as const;

function sampleTasks(count: number, bytesEach: number) {
  const note = "x".repeat(Math.max(0, bytesEach - 400));
  return Array.from({ length: count }, (_, i) => ({
    id: `task-${i}`,
    title: `Sample task ${i}`,
    description: note,
    completedAt: null,
    contextTags: ["bench"],
    children: [],
  }));
}

export function installDataDebugHook(): boolean {
  if (typeof window === "undefined" || window.__TUVO_TEST_HOOK__ !== true) return false;
  window.__tuvoData = {
    async start() {
      const client = appQueryClient();
      const me = await client.fetchQuery(queries.me()).catch(() => null);
      startOutboxFor(client);
      await seedOutbox();
      return { userId: me?.id ?? null, pending: pendingCount() };
    },
    enqueue,
    drainOutbox,
    pendingCount,
    outboxState,
    deadLettered,
    async writeSnapshot(entries, bytesEach) {
      const client = appQueryClient();
      for (let i = 0; i < entries; i++) {
        client.setQueryData(benchKey(i), sampleTasks(10, bytesEach / 10));
      }
      await flushSnapshot(client);
    },
    async timeRestore(limitMs = RESTORE_LIMIT_MS) {
      const scratch = new QueryClient();
      const started = performance.now();
      await createOfflineCache({ events: null }).restoreQueryCache(scratch, limitMs);
      const ms = performance.now() - started;
      const restored = scratch.getQueryCache().findAll({ queryKey: ["tasks", "tree"] });
      return {
        ms,
        entries: restored.filter((q) => String(q.queryKey[2]).startsWith(BENCH)).length,
      };
    },
  };
  return true;
}

installDataDebugHook();
