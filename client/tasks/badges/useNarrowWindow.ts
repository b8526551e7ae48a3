import { useSyncExternalStore } from "react";

/** Windows at most this wide get the compact layouts. */
export const NARROW_QUERY = "(max-width: 768px)";

function media(): MediaQueryList | null {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return null;
  return window.matchMedia(NARROW_QUERY);
}

function subscribe(listener: () => void): () => void {
  const list = media();
  list?.addEventListener("change", listener);
  return () => list?.removeEventListener("change", listener);
}

const isNarrow = () => media()?.matches ?? false;

/** True while the window is narrow; follows resizing live. */
export function useNarrowWindow(): boolean {
  return useSyncExternalStore(subscribe, isNarrow, () => false);
}
