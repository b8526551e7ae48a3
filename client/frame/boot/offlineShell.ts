// The browser build's offline shell: registers "/sw.js", the worker that keeps the built
// interface on the device so a reload without a connection still starts it. Not inside the
// desktop host, which serves the interface from its own asset table, and not in a build without
// the shell (there "/sw.js" only removes a worker an earlier build left).

import { isDesktopHost } from "../../protocol";

export const SHELL_WORKER = "/sw.js";

export interface OfflineShellEnvironment {
  /** The build setting. */
  enabled: boolean;
  desktop: boolean;
  workers: Pick<ServiceWorkerContainer, "register"> | undefined;
  /** Whether the document has finished loading. */
  loaded(): boolean;
  /** Calls `listener` once when the document has finished loading. */
  onLoad(listener: () => void): void;
}

function platformEnvironment(): OfflineShellEnvironment {
  return {
    enabled: __OFFLINE_SHELL__,
    desktop: isDesktopHost(),
    workers: typeof navigator === "undefined" ? undefined : navigator.serviceWorker,
    loaded: () => document.readyState === "complete",
    onLoad: (listener) => window.addEventListener("load", listener, { once: true }),
  };
}

/**
 * Registers the shell's worker once the page has loaded (so its precaching never competes with
 * the interface's own start); answers whether it will. A failure is ignored: the page works as
 * before, online only.
 */
export function registerOfflineShell(
  environment: OfflineShellEnvironment = platformEnvironment(),
): boolean {
  const { workers } = environment;
  if (!environment.enabled || environment.desktop || !workers) return false;
  const register = () => {
    workers.register(SHELL_WORKER, { scope: "/" }).catch(() => {});
  };
  if (environment.loaded()) register();
  else environment.onLoad(register);
  return true;
}
