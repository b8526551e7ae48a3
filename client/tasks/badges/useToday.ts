import { useSyncExternalStore } from "react";
import { addLocalDays } from "../localDays";

// One shared timer wakes the views that show relative dates ("Today", overdue) at local midnight.

const listeners = new Set<() => void>();
let timer: ReturnType<typeof setTimeout> | null = null;

function dayKey(): string {
  const now = new Date();
  return `${now.getFullYear()}-${now.getMonth()}-${now.getDate()}`;
}

function notify(): void {
  listeners.forEach((listener) => listener());
}

function arm(): void {
  const now = new Date();
  const wait = addLocalDays(now, 1).getTime() - now.getTime() + 1000;
  timer = setTimeout(() => {
    notify();
    arm();
  }, wait);
}

// A machine waking from sleep may have missed the timer; returning to the window re-checks.
function onVisible(): void {
  if (document.visibilityState === "visible") notify();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  if (listeners.size === 1) {
    arm();
    document.addEventListener("visibilitychange", onVisible);
  }
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) {
      if (timer !== null) clearTimeout(timer);
      timer = null;
      document.removeEventListener("visibilitychange", onVisible);
    }
  };
}

/** The local calendar day as a key; the caller re-renders when the day changes. */
export function useToday(): string {
  return useSyncExternalStore(subscribe, dayKey, dayKey);
}
