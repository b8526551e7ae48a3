// The recent searches of this device: at most RECENTS_MAX terms, most recent first, one stored
// list under "tuvo:recent-searches". An unreadable or malformed value reads as empty (elements
// that are not strings are dropped); failed writes are ignored.

import { readStoredText, writeStoredJson } from "../../services/settings";

export const RECENTS_KEY = "tuvo:recent-searches";
export const RECENTS_MAX = 8;

export function readRecents(): string[] {
  const raw = readStoredText(RECENTS_KEY);
  if (raw === null) return [];
  try {
    const parsed: unknown = JSON.parse(raw);
    if (!Array.isArray(parsed)) return [];
    return parsed.filter((item): item is string => typeof item === "string").slice(0, RECENTS_MAX);
  } catch {
    return [];
  }
}

/** `term` trimmed, first, without any other entry equal to it ignoring case; blank: unchanged. */
export function withRecent(recents: readonly string[], term: string): string[] {
  const trimmed = term.trim();
  if (trimmed === "") return [...recents];
  const key = trimmed.toLowerCase();
  return [trimmed, ...recents.filter((r) => r.toLowerCase() !== key)].slice(0, RECENTS_MAX);
}

export function storeRecents(recents: readonly string[]): void {
  writeStoredJson(RECENTS_KEY, recents);
}
