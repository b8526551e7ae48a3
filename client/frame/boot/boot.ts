// The boot order of the interface. Module-level initialisers (settings applied to the document,
// the calendar connection result captured, the last location loaded, server preferences
// registered) have run by the time `bootInterface` is called from main.tsx; then, in order:
// analytics queued, booted flag set, guard counters and "__fresh" cleared, sounds armed,
// phone-shell work queued, stale-module listener installed, query cache created, offline cache
// restored (at most 1,500 ms), and whatever the restore did: persisting, outbox, render, splash.

import type { QueryClient } from "@tanstack/react-query";

export interface BootSteps {
  /** Page analytics and attribution loaders (idle queue; nothing in this build). */
  queueAnalytics(): void;
  markBooted(): void;
  /** The guard's counters and the "__fresh" parameter. */
  clearRecovery(): void;
  armSounds(): void;
  /** Phone-shell initialisers (idle queue; nothing in this build). */
  queueShellWork(): void;
  watchStaleModules(): void;
  createCache(): QueryClient;
  /** Never fails and never waits past its own limit. */
  restore(client: QueryClient): Promise<void>;
  startPersisting(client: QueryClient): void;
  startOutbox(client: QueryClient): void;
  render(client: QueryClient): void;
  handOffSplash(): void;
}

/** Runs the boot in its fixed order; resolves once the interface has been rendered. */
export async function bootInterface(steps: BootSteps): Promise<void> {
  steps.queueAnalytics();
  steps.markBooted();
  steps.clearRecovery();
  steps.armSounds();
  steps.queueShellWork();
  steps.watchStaleModules();
  const client = steps.createCache();
  try {
    await steps.restore(client);
  } catch {
    // A failed restore boots cold.
  }
  steps.startPersisting(client);
  steps.startOutbox(client);
  steps.render(client);
  steps.handOffSplash();
}
