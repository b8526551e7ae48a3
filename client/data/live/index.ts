// Live updates: the service's change events (or, where no stream can be opened, a resync on
// reconnect) invalidate the cached families they name.

export { ALL_KEYS, SCOPE_KEYS, familiesOf } from "./scopes";
export { COALESCE_MS, MAX_COALESCE_MS } from "./coalescer";
export { RECONNECT_MAX_MS, RECONNECT_MIN_MS } from "./streamMode";
export {
  startLiveUpdates,
  startRealtime,
  useRealtimeSync,
  type RealtimeEnvironment,
  type RealtimeHandle,
  type RealtimeMode,
} from "./realtime";
