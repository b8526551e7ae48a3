// The application's query cache: its defaults, its global error policy, and its link to the
// connectivity signal.

import { MutationCache, QueryCache, QueryClient, onlineManager } from "@tanstack/react-query";
import { isOnline, onConnectivityChange } from "../../protocol";
import { toastError } from "../ports/services";
import {
  READ_FALLBACK,
  WRITE_FALLBACK,
  readFailureToasts,
  writeFailureToasts,
} from "./errorPolicy";
import { trackSessionOwner } from "./session";
import { isWriteRunnerMutation } from "./writeRunner";

/** Fetched data counts as fresh this long. */
export const STALE_TIME = 300_000;
/** An unobserved entry is dropped this long after its last observer left. */
export const RETENTION = 3_600_000;

export interface QueryClientOptions {
  /** Shows an error toast; the frame's `toastError` by default. */
  showError?: (error: unknown, fallback: string) => void;
}

export function createAppQueryClient(options: QueryClientOptions = {}): QueryClient {
  const showError = options.showError ?? ((error, fallback) => void toastError(error, fallback));
  const client = new QueryClient({
    queryCache: new QueryCache({
      onError: (error) => {
        if (readFailureToasts(error)) showError(error, READ_FALLBACK);
      },
    }),
    mutationCache: new MutationCache({
      onError: (error, _variables, _context, mutation) => {
        if (isWriteRunnerMutation(mutation) && writeFailureToasts(error)) {
          showError(error, WRITE_FALLBACK);
        }
      },
    }),
    defaultOptions: {
      queries: {
        staleTime: STALE_TIME,
        gcTime: RETENTION,
        retry: false,
        refetchOnWindowFocus: false,
        refetchOnMount: true,
        refetchOnReconnect: true,
        networkMode: "online",
        structuralSharing: true,
      },
      mutations: {
        retry: false,
        networkMode: "online",
      },
    },
  });
  trackSessionOwner(client);
  return client;
}

/**
 * Drives the cache's online state from the protocol's connectivity signal: reads that would fetch
 * while offline wait (paused), and active stale entries refetch when the signal turns online.
 */
export function wireOnlineManager(): void {
  onlineManager.setEventListener((setOnline) => {
    setOnline(isOnline());
    return onConnectivityChange(setOnline);
  });
}

let appClient: QueryClient | undefined;

/** The one query cache of the running interface (created, and wired, on first use). */
export function appQueryClient(): QueryClient {
  if (!appClient) {
    wireOnlineManager();
    appClient = createAppQueryClient();
    // Follow connectivity and focus from the start, not only while a provider is mounted.
    appClient.mount();
  }
  return appClient;
}
