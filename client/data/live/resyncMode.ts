// Resync mode, where no event stream can be opened: every time connectivity returns, the resync
// set is invalidated at once (changes made elsewhere meanwhile are fetched then).

import { ALL_KEYS } from "./scopes";

export interface ResyncModeOptions {
  invalidate(families: readonly string[]): void;
  onReconnect(listener: () => void): () => void;
}

/** Starts resync mode; answers the stop function. */
export function startResyncMode(options: ResyncModeOptions): () => void {
  return options.onReconnect(() => options.invalidate(ALL_KEYS));
}
