// When the overdue review was last dismissed or fully handled on this device: the local date
// "YYYY-MM-DD" under "overdueReviewDismissed". The review stays away for the rest of that day.
// An unreadable store counts as not dismissed; a failed write leaves the in-memory day in force.

import { useSyncExternalStore } from "react";
import { readStoredText, writeStoredJson } from "../../services/settings";
import { localDayKey, useToday } from "../../tasks";

export const OVERDUE_REVIEW_KEY = "overdueReviewDismissed";

function load(): string | null {
  const text = readStoredText(OVERDUE_REVIEW_KEY);
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === "string" ? value : null;
  } catch {
    return null;
  }
}

let dismissedOn: string | null = load();
const listeners = new Set<() => void>();

export function dismissOverdueReview(now: Date = new Date()): void {
  dismissedOn = localDayKey(now);
  writeStoredJson(OVERDUE_REVIEW_KEY, dismissedOn);
  for (const listener of [...listeners]) listener();
}

export function isOverdueReviewDismissed(now: Date = new Date()): boolean {
  return dismissedOn === localDayKey(now);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Whether the review is dismissed for today; turns false again after local midnight. */
export function useOverdueReviewDismissed(): boolean {
  useToday(); // draws again at local midnight
  const stored = useSyncExternalStore(
    subscribe,
    () => dismissedOn,
    () => dismissedOn,
  );
  return stored === localDayKey();
}

/** For tests: the store as if loaded afresh. */
export function reloadOverdueReviewForTest(): void {
  dismissedOn = load();
  for (const listener of [...listeners]) listener();
}
