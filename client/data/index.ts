// The local-first data layer: the query cache and its keys, the offline snapshot, the outbox.

export {
  appQueryClient,
  bootDataLayer,
  restoreOfflineCache,
  startOutboxFor,
  startPersisting,
  storeBeforeClose,
} from "./boot";

export {
  MAX_AGE,
  RESTORE_LIMIT_MS,
  WRITE_DEBOUNCE,
  purgeQueryCache,
  restoreQueryCache,
  startPersistingQueryCache,
} from "./offline/offlineCache";

export {
  MAX_TRIES,
  SAFETY_NET_MS,
  UNAVAILABLE_LIMIT_MS,
  deadLetterMessage,
  deadLettered,
  drainOutbox,
  enqueue,
  isOfflineError,
  outboxState,
  pendingCount,
  queueOnOffline,
  seedOutbox,
  startOutbox,
  subscribeDeadLetters,
  subscribeOutbox,
  useOutboxState,
  usePendingSync,
  type DeadLetter,
  type NotePatch,
  type OutboxEntry,
  type OutboxOp,
  type OutboxOpKind,
  type OutboxState,
} from "./outbox";

export { RETENTION, STALE_TIME, createAppQueryClient, wireOnlineManager } from "./query/client";
export { READ_FALLBACK, WRITE_FALLBACK } from "./query/errorPolicy";
export { hiddenKey, qk, type KeyFamily, type NotesParams } from "./query/keys";
export { queries } from "./query/catalogue";
export { applySignedInUser, currentUser, fetchMe, signOutAndRestart } from "./query/session";
export {
  REFRESH_KEYS,
  inFamilies,
  invalidateEverything,
  invalidateFamilies,
  refreshAfterChange,
  useRefresh,
} from "./query/refresh";
export { runWrite, useWriteRunner } from "./query/writeRunner";
export { Prefetcher } from "./query/prefetcher";
export { CONCURRENCY } from "./query/warmUp";
export { PREFETCH_STALE, prefetchList, prefetchTask } from "./query/hoverPrefetch";
export {
  ASSISTANT_BUBBLE_MODULE,
  EDITOR_MODULE,
  VIEW_KEYS,
  loadLazyModule,
  registerLazyModule,
  type LazyModuleName,
  type ViewKey,
} from "./query/lazyModules";
export { pathToViewKey, pickLikelyNext, recordRouteVisit } from "./query/routeUsage";
export { prewarmChrome, prewarmLikelyRoutes } from "./query/prewarm";

export {
  ALL_KEYS,
  SCOPE_KEYS,
  COALESCE_MS,
  MAX_COALESCE_MS,
  startRealtime,
  useRealtimeSync,
} from "./live";
