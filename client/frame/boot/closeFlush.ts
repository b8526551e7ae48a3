// When the desktop window closes, the page is not told through the usual page-hide events, and
// its timers never fire again: a preference change still waiting for its write-through, a cache
// change waiting for the snapshot's debounce and a change still being queued would be lost, and
// the next start would fold the service's older preference back in. The host waits for the task
// registered here before it ends the process.

import type { QueryClient } from "@tanstack/react-query";
import { storeBeforeClose } from "../../data";
import { hostBridge, type HostBridge } from "../../protocol";
import { flushServerPrefs } from "../../services/settings";

/** Sends pending preference writes, writes the snapshot and the queue; never rejects. */
export async function flushBeforeClose(client: QueryClient): Promise<void> {
  await Promise.allSettled([flushServerPrefs(), storeBeforeClose(client)]);
}

/** Registers `flushBeforeClose` with the host, where it offers that; answers whether it did. */
export function flushOnHostClose(
  client: QueryClient,
  bridge: HostBridge | undefined = hostBridge(),
): boolean {
  if (!bridge?.beforeClose) return false;
  bridge.beforeClose(() => flushBeforeClose(client));
  return true;
}
