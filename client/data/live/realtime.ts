// Live updates while a user is signed in: stream mode wherever this document can open the
// service's event stream (a browser served by the service; the desktop host that carries the
// stream for the page), resync mode otherwise. The mode is chosen when live updates start.

import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import {
  clientId,
  eventStreamOpener,
  isOnline,
  onReconnect,
  type EventStreamOpener,
} from "../../protocol";
import { restoredFromSnapshot } from "../offline/offlineCache";
import { qk } from "../query/keys";
import { invalidateFamilies } from "../query/refresh";
import { startResyncMode } from "./resyncMode";
import { startStreamMode } from "./streamMode";

export type RealtimeMode = "stream" | "resync";

export interface RealtimeEnvironment {
  /** How to open the stream here; null for resync mode. */
  opener: EventStreamOpener | null;
  clientId: string;
  onReconnect(listener: () => void): () => void;
  isOnline(): boolean;
  /** The cache started from the offline snapshot. */
  restored?: boolean;
}

function platformEnvironment(): RealtimeEnvironment {
  return {
    opener: eventStreamOpener(),
    clientId,
    onReconnect,
    isOnline,
    restored: restoredFromSnapshot(),
  };
}

export interface RealtimeHandle {
  mode: RealtimeMode;
  stop(): void;
}

/** Starts the live updates of this run's mode against `cache`; answers the mode and the stop. */
export function startLiveUpdates(
  cache: QueryClient,
  environment: RealtimeEnvironment = platformEnvironment(),
): RealtimeHandle {
  const invalidate = (families: readonly string[]) => void invalidateFamilies(cache, families);
  if (!environment.opener) {
    return {
      mode: "resync",
      stop: startResyncMode({
        invalidate,
        onReconnect: environment.onReconnect,
        restored: environment.restored,
      }),
    };
  }
  return {
    mode: "stream",
    stop: startStreamMode({
      open: environment.opener,
      invalidate,
      clientId: environment.clientId,
      onReconnect: environment.onReconnect,
      isOnline: environment.isOnline,
      restored: environment.restored,
      onSessionEnded: () => void cache.invalidateQueries({ queryKey: qk.me() }),
    }),
  };
}

/** Starts live updates (`startRealtime`); answers the stop function. */
export function startRealtime(cache: QueryClient): () => void {
  return startLiveUpdates(cache).stop;
}

/** Keeps live updates running while `enabled` (a user is signed in) and the caller is mounted. */
export function useRealtimeSync(enabled: boolean): void {
  const cache = useQueryClient();
  useEffect(() => {
    if (!enabled) return undefined;
    return startRealtime(cache);
  }, [cache, enabled]);
}
