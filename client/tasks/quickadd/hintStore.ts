import { useCallback, useEffect, useSyncExternalStore } from "react";

/** Per-device key that remembers the first-use tip was dismissed. */
export const QUICKADD_HINT_KEY = "tuvo:quickadd-nl-hint-dismissed";
/** Broadcast when the tip is dismissed, so every composer hides it at once. */
export const QUICKADD_HINT_EVENT = "tuvo:quickadd-hint";

// Dismissed during this run even if the store refused the write.
let dismissedHere = false;

/** True once dismissed, and whenever the store cannot be read. */
export function isQuickAddHintDismissed(): boolean {
  if (dismissedHere) return true;
  try {
    const value = window.localStorage.getItem(QUICKADD_HINT_KEY);
    return value === "1" || value === '"1"';
  } catch {
    return true;
  }
}

export function dismissQuickAddHint(): void {
  if (isQuickAddHintDismissed()) return;
  dismissedHere = true;
  try {
    window.localStorage.setItem(QUICKADD_HINT_KEY, "1");
  } catch {
    // Best effort: this run still hides the tip.
  }
  window.dispatchEvent(new Event(QUICKADD_HINT_EVENT));
}

function subscribe(listener: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key === QUICKADD_HINT_KEY || event.key === null) listener();
  };
  window.addEventListener(QUICKADD_HINT_EVENT, listener);
  window.addEventListener("storage", onStorage);
  return () => {
    window.removeEventListener(QUICKADD_HINT_EVENT, listener);
    window.removeEventListener("storage", onStorage);
  };
}

/**
 * The first-use tip of a composer: shown until dismissed and while nothing is matched. The first
 * recognised token dismisses it for good, as the close button does.
 */
export function useQuickAddHint(matched: boolean): { visible: boolean; dismiss: () => void } {
  const dismissed = useSyncExternalStore(subscribe, isQuickAddHintDismissed, () => true);
  useEffect(() => {
    if (matched && !dismissed) dismissQuickAddHint();
  }, [matched, dismissed]);
  const dismiss = useCallback(() => dismissQuickAddHint(), []);
  return { visible: !dismissed && !matched, dismiss };
}

/** Forgets this run's dismissal (tests). */
export function resetQuickAddHintForTests(): void {
  dismissedHere = false;
}
