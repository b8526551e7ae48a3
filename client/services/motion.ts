// Motion utilities. The one place the system's reduce-motion preference is read: under it every
// duration is 0, scrolling is instant and view transitions apply their change at once.

import { useSyncExternalStore } from "react";
import { flushSync } from "react-dom";

export const MOTION = { fast: 120, base: 160, slow: 300 } as const;

const REDUCE_QUERY = "(prefers-reduced-motion: reduce)";

function reduceQuery(): MediaQueryList | null {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return null;
  return window.matchMedia(REDUCE_QUERY);
}

export function prefersReducedMotion(): boolean {
  return reduceQuery()?.matches ?? false;
}

/** 0 under reduced motion, else `ms`. */
export function motionDuration(ms: number): number {
  return prefersReducedMotion() ? 0 : ms;
}

export function scrollBehavior(): ScrollBehavior {
  return prefersReducedMotion() ? "instant" : "smooth";
}

/** Calls `listener` with the new value whenever the preference changes. */
export function onReducedMotionChange(listener: (reduced: boolean) => void): () => void {
  const query = reduceQuery();
  if (!query) return () => {};
  const handler = (event: MediaQueryListEvent): void => listener(event.matches);
  query.addEventListener("change", handler);
  return () => query.removeEventListener("change", handler);
}

export function useReducedMotion(): boolean {
  return useSyncExternalStore(onReducedMotionChange, prefersReducedMotion, () => false);
}

interface TransitionHandle {
  updateCallbackDone: Promise<void>;
  ready: Promise<void>;
  finished: Promise<void>;
}
type TransitionDocument = Document & {
  startViewTransition?: (update: () => void | Promise<void>) => TransitionHandle;
};

function transitionsAvailable(): TransitionDocument | null {
  const doc = document as TransitionDocument;
  if (prefersReducedMotion() || typeof doc.startViewTransition !== "function") return null;
  return doc;
}

function quiet(handle: TransitionHandle): void {
  // A skipped transition rejects these; the state change itself has still been applied.
  handle.ready.catch(() => {});
  handle.finished.catch(() => {});
}

/**
 * Applies a state change inside a cross-fade, or at once under reduced motion or where view
 * transitions are unsupported. Resolves once the change has been applied.
 */
export function withViewTransition(change: () => void): Promise<void> {
  const doc = transitionsAvailable();
  if (!doc?.startViewTransition) {
    change();
    return Promise.resolve();
  }
  const handle = doc.startViewTransition(() => flushSync(change));
  quiet(handle);
  return handle.updateCallbackDone;
}

/** The attribute a morph destination carries: `data-morph="<marker>"`. */
export const MORPH_ATTR = "data-morph";

/**
 * Animates `source` into its counterpart after the state change. The counterpart is the element
 * carrying `data-morph` equal to `marker`; `waitForDestination` may delay the snapshot until it
 * exists (use timers, never frame callbacks, which are suspended while the transition waits).
 */
export function morphViewTransition(
  source: HTMLElement | null,
  marker: string,
  change: () => void,
  waitForDestination?: () => Promise<unknown>,
): Promise<void> {
  const doc = transitionsAvailable();
  if (!doc?.startViewTransition || !source) {
    change();
    return Promise.resolve();
  }
  const name = `morph-${marker.replace(/[^a-zA-Z0-9_-]/g, "_")}`;
  const previousName = source.style.viewTransitionName;
  source.style.viewTransitionName = name;
  let destination: HTMLElement | null = null;
  const handle = doc.startViewTransition(async () => {
    source.style.viewTransitionName = previousName;
    flushSync(change);
    if (waitForDestination) {
      try {
        await waitForDestination();
      } catch {
        // No destination in time: the page cross-fades instead.
      }
    }
    destination = document.querySelector<HTMLElement>(`[${MORPH_ATTR}="${CSS.escape(marker)}"]`);
    if (destination) destination.style.viewTransitionName = name;
  });
  quiet(handle);
  handle.finished
    .catch(() => {})
    .finally(() => {
      if (destination) destination.style.viewTransitionName = "";
    });
  return handle.updateCallbackDone;
}

/**
 * Resolves with the first element matching `selector`, checking every `intervalMs` on a timer,
 * or with null after `timeoutMs`.
 */
export function waitForElement(
  selector: string,
  timeoutMs = 240,
  intervalMs = 16,
): Promise<Element | null> {
  return new Promise((resolve) => {
    const started = Date.now();
    const check = (): void => {
      const found = document.querySelector(selector);
      if (found || Date.now() - started >= timeoutMs) resolve(found);
      else setTimeout(check, intervalMs);
    };
    check();
  });
}
