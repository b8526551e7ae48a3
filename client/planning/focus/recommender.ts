// The recommender's rules: the time pills, the context field's parts, when to ask, and its texts.

import type { Recommendation } from "../../protocol";

export interface TimeOption {
  label: string;
  /** null: any time. */
  minutes: number | null;
}

export const TIME_OPTIONS: readonly TimeOption[] = [
  { label: "Any time", minutes: null },
  { label: "15 min", minutes: 15 },
  { label: "30 min", minutes: 30 },
  { label: "1 hour", minutes: 60 },
  { label: "2 hours", minutes: 120 },
];

export const INACTIVE_TEXT = "Pick a time or context above to get a recommendation.";
export const NOTHING_FITS = "Nothing fits that right now";

/** The context field split on ",", each part trimmed, empty parts dropped. */
export function contextsOf(text: string): string[] {
  return text
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

/** The recommender asks once a time is chosen or a context given. */
export function isActive(minutes: number | null, contexts: readonly string[]): boolean {
  return minutes !== null || contexts.length > 0;
}

function excluded(r: Recommendation): number {
  return r.excludedByTime + r.excludedByContext;
}

/** "Nothing fits that right now", then why. */
export function nothingFitsText(r: Recommendation): string {
  const n = excluded(r);
  if (n === 0) return `${NOTHING_FITS}.`;
  return n === 1
    ? `${NOTHING_FITS} — 1 task was too big or in another context.`
    : `${NOTHING_FITS} — ${n} tasks were too big or in another context.`;
}

/** The footer under the picks, or null when nothing was set aside. */
export function setAsideText(r: Recommendation): string | null {
  const parts: string[] = [];
  if (r.excludedByTime > 0) parts.push(`${r.excludedByTime} too long`);
  if (r.excludedByContext > 0) parts.push(`${r.excludedByContext} in another context`);
  return parts.length === 0 ? null : `Set aside: ${parts.join(" · ")}.`;
}

/** "3 tasks" / "1 task". */
export function taskCountText(n: number): string {
  return n === 1 ? "1 task" : `${n} tasks`;
}
