// The browser build's offline shell: registers "/sw.js", the worker that keeps the built
// interface on the device so a reload without a connection still starts it. Not inside the
// desktop host, which serves the interface from its own asset table, and not in a build without
// the shell (there "/sw.js" only removes a worker an earlier build left).
//
// A new build's worker takes over at once and drops the old build's files. The page goes on with
// the build it started with until its next navigation, which loads the new build (by the
// stale-module rules: at most one such reload per 10 s); a view module it can no longer load
// before then brings the same reload.

import { isDesktopHost } from "../../protocol";

export const SHELL_WORKER = "/sw.js";

let updated = false;
const updateListeners = new Set<() => void>();

/** Whether a new build's worker has taken over this page since it started. */
export function shellUpdated(): boolean {
  return updated;
}

/** Calls `listener` when a new build's worker takes over; answers the unsubscribe function. */
export function onShellUpdate(listener: () => void): () => void {
  updateListeners.add(listener);
  return () => void updateListeners.delete(listener);
}

/**
 * Watches for a new build: the worker controlling the page changes from one to another (the
 * first worker taking control of a page that had none is not an update).
 */
export function watchShellUpdates(
  workers: Pick<ServiceWorkerContainer, "controller" | "addEventListener">,
): void {
  let controller = workers.controller;
  workers.addEventListener("controllerchange", () => {
    const before = controller;
    controller = workers.controller;
    if (before === null || updated) return;
    updated = true;
    for (const listener of [...updateListeners]) listener();
  });
}

export interface OfflineShellEnvironment {
  /** The build setting. */
  enabled: boolean;
  desktop: boolean;
  workers: Pick<ServiceWorkerContainer, "register" | "controller" | "addEventListener"> | undefined;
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
  watchShellUpdates(workers);
  const register = () => {
    workers.register(SHELL_WORKER, { scope: "/" }).catch(() => {});
  };
  if (environment.loaded()) register();
  else environment.onLoad(register);
  return true;
}
