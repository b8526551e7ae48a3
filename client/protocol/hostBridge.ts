// The desktop host injects one page global through which the interface invokes native commands.
// Each command takes one JSON object of named arguments and resolves with its JSON result, or
// rejects with a plain error string.

export interface HostBridge {
  invoke<T = unknown>(command: string, args: Record<string, unknown>): Promise<T>;
  /** The service origin the host was built (or, in a test build, pointed) to talk to. */
  readonly serviceOrigin?: string;
  /** The host's own version. */
  readonly version?: string;
  /**
   * Registers work the host waits for (a few seconds at most) when its window closes, before the
   * process ends; answers a function that removes it. Absent on hosts that close at once.
   */
  beforeClose?(task: () => unknown): () => void;
  /**
   * Listens for the host's messages on `channel` (each a parsed JSON value, delivered in order on
   * the interface thread); answers a function that stops listening. Absent on hosts that send the
   * page nothing unasked.
   */
  listen?(channel: string, listener: (message: unknown) => void): () => void;
}

declare global {
  interface Window {
    __TUVO_HOST__?: HostBridge;
  }
}

/** The host's bridge when this document runs inside the desktop host, else undefined. */
export function hostBridge(): HostBridge | undefined {
  if (typeof window === "undefined") return undefined;
  const bridge = window.__TUVO_HOST__;
  return bridge && typeof bridge.invoke === "function" ? bridge : undefined;
}
