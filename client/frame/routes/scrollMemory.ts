// Per-view scroll offsets of the main area: cache key → vertical offset, kept in memory and in
// the per-run scratch store under "tasklist:scrollpos" (written 400 ms after the last scroll, and
// at once when the window is hidden or closed). The dashboard always opens at its top.

import { readScratch, writeScratch } from "../boot/scratch";

export const SCROLL_KEY = "tasklist:scrollpos";
export const SCROLL_SAVE_MS = 400;
/** How many frames a restore keeps re-applying its offset while the content grows. */
export const MAX_RESTORE_FRAMES = 72;

function load(): Record<string, number> {
  try {
    const raw: unknown = JSON.parse(readScratch(SCROLL_KEY) ?? "{}");
    if (typeof raw !== "object" || raw === null || Array.isArray(raw)) return {};
    const map: Record<string, number> = {};
    for (const [key, value] of Object.entries(raw)) {
      if (typeof value === "number" && Number.isFinite(value) && value >= 0) map[key] = value;
    }
    return map;
  } catch {
    return {};
  }
}

let offsets: Record<string, number> = load();
let saveTimer: ReturnType<typeof setTimeout> | undefined;

export function flushScrollMap(): void {
  if (saveTimer !== undefined) clearTimeout(saveTimer);
  saveTimer = undefined;
  writeScratch(SCROLL_KEY, JSON.stringify(offsets));
}

export function recordScroll(key: string, top: number): void {
  if (offsets[key] === top) return;
  offsets = { ...offsets, [key]: top };
  if (saveTimer !== undefined) clearTimeout(saveTimer);
  saveTimer = setTimeout(flushScrollMap, SCROLL_SAVE_MS);
}

/** Where a view opens: the dashboard at its top, others where they were left (0 when unknown). */
export function scrollTarget(key: string): number {
  return key === "dashboard" ? 0 : (offsets[key] ?? 0);
}

if (typeof window !== "undefined") {
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") flushScrollMap();
  });
  window.addEventListener("pagehide", flushScrollMap);
}

/** For tests: forget the in-memory map and read the scratch store again. */
export function reloadScrollMapForTest(): void {
  offsets = load();
}
