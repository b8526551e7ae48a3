// Stale-module recovery: after a new build is installed, a lazily loaded view of the old build
// may no longer exist. Such a failure reloads the document, at most once per 10 s.

import { readScratch, writeScratch } from "./scratch";

export const CHUNK_RELOAD_KEY = "chunk-reload-at";
export const CHUNK_RELOAD_GUARD_MS = 10_000;

const CHUNK_ERROR =
  /Failed to fetch dynamically imported module|error loading dynamically imported module|Importing a module script failed|ChunkLoadError|Unable to (?:preload|load) (?:CSS|module)/i;

function describe(error: unknown): string {
  if (typeof error === "string") return error;
  if (typeof error === "object" && error !== null) {
    const { name, message } = error as { name?: unknown; message?: unknown };
    return `${typeof name === "string" ? name : ""}: ${typeof message === "string" ? message : ""}`;
  }
  return "";
}

/** Whether `error` says that a module of the interface could not be loaded. */
export function isChunkLoadError(error: unknown): boolean {
  return CHUNK_ERROR.test(describe(error));
}

export interface ReloadEnvironment {
  now(): number;
  reload(): void;
  /** Whether the network is reachable; taken as true when absent. */
  online?(): boolean;
}

const windowReload: ReloadEnvironment = {
  now: () => Date.now(),
  reload: () => window.location.reload(),
  online: () => navigator.onLine !== false,
};

/** Environments that have a reload on its way: later failures of this page wait for it. */
const reloading = new WeakSet<ReloadEnvironment>();

/**
 * Reloads the document unless it did so less than 10 s ago; reports whether it will reload.
 * Offline, a module that fails to load is not stale but unreachable, and a reload would only
 * trade the working page for the browser's error page: nothing is done then.
 */
export function reloadForStaleChunk(env: ReloadEnvironment = windowReload): boolean {
  if (reloading.has(env)) return true;
  if (env.online && !env.online()) return false;
  const last = Number(readScratch(CHUNK_RELOAD_KEY) ?? 0);
  const now = env.now();
  if (Number.isFinite(last) && now - last < CHUNK_RELOAD_GUARD_MS) return false;
  writeScratch(CHUNK_RELOAD_KEY, String(now));
  reloading.add(env);
  env.reload();
  return true;
}
