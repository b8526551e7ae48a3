// Test helper: a controllable window.matchMedia (jsdom has none). `setMedia` flips a query and
// fires "change" on every list created for it.

type Listener = (event: MediaQueryListEvent) => void;

const state = new Map<string, boolean>();
const lists = new Map<string, Set<Listener>>();

export function installFakeMedia(initial: Record<string, boolean> = {}): void {
  state.clear();
  lists.clear();
  for (const [query, on] of Object.entries(initial)) state.set(query, on);
  window.matchMedia = (query: string): MediaQueryList => {
    const listeners = lists.get(query) ?? new Set<Listener>();
    lists.set(query, listeners);
    const list = {
      media: query,
      get matches() {
        return state.get(query) ?? false;
      },
      onchange: null,
      addEventListener: (_type: string, listener: Listener) => listeners.add(listener),
      removeEventListener: (_type: string, listener: Listener) => listeners.delete(listener),
      addListener: (listener: Listener) => listeners.add(listener),
      removeListener: (listener: Listener) => listeners.delete(listener),
      dispatchEvent: () => true,
    };
    return list as unknown as MediaQueryList;
  };
}

export function setMedia(query: string, on: boolean): void {
  state.set(query, on);
  for (const listener of [...(lists.get(query) ?? [])]) {
    listener({ matches: on, media: query } as MediaQueryListEvent);
  }
}

/** Number of change listeners currently attached for `query`. */
export function mediaListenerCount(query: string): number {
  return lists.get(query)?.size ?? 0;
}

export const REDUCED_MOTION = "(prefers-reduced-motion: reduce)";
export const DARK_SCHEME = "(prefers-color-scheme: dark)";
