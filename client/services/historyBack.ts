// Back closes overlays. An overlay that should close on Back (the task editor, the new-task pane,
// the what's-new panel, the profile) pushes one history entry of its own, with the same address,
// when it opens. A Back then closes the overlay instead of leaving the page. When the overlay is
// closed by other means while its entry is still the newest, the entry is removed again.

import { useEffect, useLayoutEffect, useRef } from "react";

/** How long the history event caused by removing an overlay's own entry is ignored. */
export const BACK_IGNORE_MS = 60;

const MARK = "__tuvoOverlay";

let ignoreUntil = 0;
let nextMarker = 1;

function markerOf(state: unknown): unknown {
  return state && typeof state === "object" ? (state as Record<string, unknown>)[MARK] : undefined;
}

/** While `open`, a Back closes the overlay through `onClose`. */
export function useHistoryBackClose(open: boolean, onClose: () => void): void {
  const close = useRef(onClose);
  useLayoutEffect(() => {
    close.current = onClose;
  });

  useEffect(() => {
    if (!open) return undefined;
    const marker = nextMarker++;
    const base = history.state && typeof history.state === "object" ? history.state : {};
    history.pushState({ ...base, [MARK]: marker }, "", location.href);
    let closedByBack = false;

    const onPop = (): void => {
      if (Date.now() < ignoreUntil) return;
      if (markerOf(history.state) === marker) return; // our entry is still the current one
      closedByBack = true;
      close.current();
    };
    window.addEventListener("popstate", onPop);

    return () => {
      window.removeEventListener("popstate", onPop);
      if (!closedByBack && markerOf(history.state) === marker) {
        ignoreUntil = Date.now() + BACK_IGNORE_MS;
        history.back();
      }
    };
  }, [open]);
}
