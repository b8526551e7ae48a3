// Which what's-new entries a person has seen: {seenId} — the newest entry seen — in the
// per-device store under "tl_whats_new_seen" and in the server preference of the same name.
// Marking seen writes both and raises "tl-whats-new-seen-changed"; a value arriving from the
// service at sign-in is written to the device (not pushed back) and raises the same event; a
// change made by another window is followed too. Storage failures leave the in-memory value.

import { useSyncExternalStore } from "react";
import {
  pushServerPref,
  readStoredText,
  registerServerPref,
  writeStoredJson,
} from "../../services/settings";
import { WHATS_NEW, type WhatsNewEntry } from "./entries";

export const WHATS_NEW_SEEN_KEY = "tl_whats_new_seen";
export const OPEN_WHATS_NEW_EVENT = "tl-open-whats-new";
export const WHATS_NEW_SEEN_EVENT = "tl-whats-new-seen-changed";

/** The `seenId` of a stored or served marker; null for anything else. */
export function parseSeen(value: unknown): string | null {
  if (!value || typeof value !== "object" || Array.isArray(value)) return null;
  const id = (value as { seenId?: unknown }).seenId;
  return typeof id === "string" && id !== "" ? id : null;
}

/** Entries before the seen one; all of them when nothing is seen or the id is no longer listed. */
export function unseenCount(entries: readonly WhatsNewEntry[], seenId: string | null): number {
  const at = seenId === null ? -1 : entries.findIndex((e) => e.id === seenId);
  return at < 0 ? entries.length : at;
}

function load(): string | null {
  const text = readStoredText(WHATS_NEW_SEEN_KEY);
  if (text === null) return null;
  try {
    return parseSeen(JSON.parse(text));
  } catch {
    return null;
  }
}

let seenId: string | null = load();

function announce(): void {
  window.dispatchEvent(new Event(WHATS_NEW_SEEN_EVENT));
}

export function getSeenId(): string | null {
  return seenId;
}

/** Everything seen: the newest entry's id, stored and pushed; nothing written when caught up. */
export function markWhatsNewSeen(entries: readonly WhatsNewEntry[] = WHATS_NEW): void {
  const newest = entries[0]?.id;
  if (!newest || seenId === newest) return;
  seenId = newest;
  const value = { seenId: newest };
  writeStoredJson(WHATS_NEW_SEEN_KEY, value);
  pushServerPref(WHATS_NEW_SEEN_KEY, value);
  announce();
}

/** The service's marker at sign-in: kept on this device, not pushed back. */
export function hydrateWhatsNewSeen(value: unknown): void {
  const id = parseSeen(value);
  if (id === null || id === seenId) return;
  seenId = id;
  writeStoredJson(WHATS_NEW_SEEN_KEY, { seenId: id });
  announce();
}

/** Asks the panel (mounted once in the frame) to open. */
export function openWhatsNew(): void {
  window.dispatchEvent(new Event(OPEN_WHATS_NEW_EVENT));
}

function subscribe(listener: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key !== WHATS_NEW_SEEN_KEY) return;
    seenId = load();
    listener();
  };
  window.addEventListener(WHATS_NEW_SEEN_EVENT, listener);
  window.addEventListener("storage", onStorage);
  return () => {
    window.removeEventListener(WHATS_NEW_SEEN_EVENT, listener);
    window.removeEventListener("storage", onStorage);
  };
}

/** The number of entries not seen yet. */
export function useUnseenWhatsNew(): number {
  const id = useSyncExternalStore(subscribe, getSeenId, getSeenId);
  return unseenCount(WHATS_NEW, id);
}

registerServerPref(WHATS_NEW_SEEN_KEY, hydrateWhatsNewSeen);

/** For tests: the store as if loaded afresh. */
export function reloadWhatsNewForTest(): void {
  seenId = load();
}
