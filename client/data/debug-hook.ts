// Test hook for end-to-end runs and benchmarks: exposes the outbox and the offline snapshot to the
// page as `window.__tuvoData`, but only when the page defined `window.__TUVO_TEST_HOOK__ = true`
// before the interface loaded (the harness does so with an init script). Nothing in the
// application sets that flag, and the handle offers nothing a page script could not already do.

import { QueryClient } from "@tanstack/react-query";
import { startOutboxFor } from "./boot";
import { RESTORE_LIMIT_MS, flushSnapshot, restoreQueryCache } from "./offline/offline-cache";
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
  /** Fills a scratch cache with `entries` entries of about `bytesEach` and stores it as the snapshot. */
  writeSnapshot(entries: number, bytesEach: number): Promise<void>;
  /** Restores the stored snapshot into a scratch cache and reports how long it took. */
  timeRestore(limitMs?: number): Promise<{ ms: number; entries: number }>;
}

declare global {
  interface Window {
    __TUVO_TEST_HOOK__?: boolean;
    __tuvoData?: DataDebugHandle;
  }
}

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
      const scratch = new QueryClient();
      for (let i = 0; i < entries; i++) {
        scratch.setQueryData(
          ["tasks", "tree", `list-${i}`, "list", false, false],
          sampleTasks(10, bytesEach / 10),
        );
      }
      await flushSnapshot(scratch);
    },
    async timeRestore(limitMs = RESTORE_LIMIT_MS) {
      const scratch = new QueryClient();
      const started = performance.now();
      await restoreQueryCache(scratch, limitMs);
      return { ms: performance.now() - started, entries: scratch.getQueryCache().getAll().length };
    },
  };
  return true;
}

installDataDebugHook();
