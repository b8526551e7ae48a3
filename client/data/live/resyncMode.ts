// Resync mode, where no event stream can be opened: every time connectivity returns, the resync
// set is invalidated at once (changes made elsewhere meanwhile are fetched then), and once at
// start when the cache began from the offline snapshot (rows this device saw last time).

import { ALL_KEYS } from "./scopes";

export interface ResyncModeOptions {
  invalidate(families: readonly string[]): void;
  onReconnect(listener: () => void): () => void;
  /** The cache holds rows restored from the snapshot. */
  restored?: boolean;
}

/** Starts resync mode; answers the stop function. */
export function startResyncMode(options: ResyncModeOptions): () => void {
  if (options.restored === true) options.invalidate(ALL_KEYS);
  return options.onReconnect(() => options.invalidate(ALL_KEYS));
}
