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
  /** Whether the document's own server answers; taken as true when absent. */
  reachable?(): Promise<boolean>;
}

/** Asks the server of the document for its headers: any answer means it is there. */
async function documentAnswers(): Promise<boolean> {
  try {
    await fetch(window.location.href, { method: "HEAD", cache: "no-store" });
    return true;
  } catch {
    return false;
  }
}

const windowReload: ReloadEnvironment = {
  now: () => Date.now(),
  reload: () => window.location.reload(),
  online: () => navigator.onLine !== false,
  reachable: documentAnswers,
};

/** Each environment's decision, once taken: later failures of the page share it. */
const decided = new WeakMap<ReloadEnvironment, Promise<boolean>>();

async function decide(env: ReloadEnvironment): Promise<boolean> {
  if (env.online && !env.online()) return false;
  if (env.reachable && !(await env.reachable())) return false;
  const last = Number(readScratch(CHUNK_RELOAD_KEY) ?? 0);
  const now = env.now();
  if (Number.isFinite(last) && now - last < CHUNK_RELOAD_GUARD_MS) return false;
  writeScratch(CHUNK_RELOAD_KEY, String(now));
  env.reload();
  return true;
}

/**
 * Reloads the document unless it did so less than 10 s ago; resolves to whether it reloads.
 * A module that fails to load while the network or the document's server is down is not stale
 * but unreachable, and a reload would only trade the working page for the browser's error page:
 * nothing is done then (and the next failure asks again).
 */
export function reloadForStaleChunk(env: ReloadEnvironment = windowReload): Promise<boolean> {
  const earlier = decided.get(env);
  if (earlier) return earlier;
  const decision = decide(env).then((reloads) => {
    if (!reloads) decided.delete(env);
    return reloads;
  });
  decided.set(env, decision);
  return decision;
}
