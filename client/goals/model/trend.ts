// The 30-day trend of each key result, kept on this device under "tasklist:goal-trends:v1": key
// result id → local day ("YYYY-MM-DD") → progress that day (the day's latest value). Every arrival
// of the goals records today's sample; days before the first sample are estimated on a ramp from
// the key result's creation. A device without samples of its own takes the service's daily
// history for the days it lacks. Storage failures are ignored (the trend then falls back to the
// ramp).

import { readStoredText, writeStoredJson } from "../../services/settings/storage";

export const TREND_KEY = "tasklist:goal-trends:v1";
export const TREND_DAYS = 30;
const DAY = 86_400_000;
/** The trend's tooltip compares with the point this many positions earlier. */
const WEEK = 7;

export type DaySamples = Record<string, number>;
export type TrendStore = Record<string, DaySamples>;

const pad = (n: number) => String(n).padStart(2, "0");

/** The local day of an instant, "YYYY-MM-DD". */
export function dayKey(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

const sample = (progress: number) => Math.round(Math.min(1, Math.max(0, progress / 100)) * 100);

function isSamples(value: unknown): value is DaySamples {
  return (
    typeof value === "object" &&
    value !== null &&
    !Array.isArray(value) &&
    Object.values(value).every((v) => typeof v === "number" && Number.isFinite(v))
  );
}

/** The stored trends; anything unreadable counts as none. */
export function readTrendStore(): TrendStore {
  try {
    const parsed: unknown = JSON.parse(readStoredText(TREND_KEY) ?? "{}");
    if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) return {};
    const out: TrendStore = {};
    for (const [id, samples] of Object.entries(parsed)) if (isSamples(samples)) out[id] = samples;
    return out;
  } catch {
    return {};
  }
}

export function writeTrendStore(store: TrendStore): void {
  writeStoredJson(TREND_KEY, store);
}

/** Samples of days before the first day the trend keeps (30 days ago) go. */
function prune(samples: DaySamples, now: number): DaySamples {
  const first = dayKey(now - TREND_DAYS * DAY);
  const out: DaySamples = {};
  for (const [day, value] of Object.entries(samples)) if (day >= first) out[day] = value;
  return out;
}

/** The store with today's sample of every key result set (the latest value of the day wins). */
export function recordKrProgress(
  store: TrendStore,
  keyResults: readonly { id: string; progress: number }[],
  now: number,
): TrendStore {
  const today = dayKey(now);
  const out: TrendStore = { ...store };
  for (const kr of keyResults) {
    out[kr.id] = { ...prune(out[kr.id] ?? {}, now), [today]: sample(kr.progress) };
  }
  return out;
}

/** The store with the service's samples for the days this device has none of its own. */
export function mergeHistory(store: TrendStore, history: TrendStore, now: number): TrendStore {
  const out: TrendStore = { ...store };
  for (const [id, days] of Object.entries(history)) {
    if (!isSamples(days)) continue;
    out[id] = prune({ ...days, ...(out[id] ?? {}) }, now);
  }
  return out;
}

/**
 * Thirty points, oldest first, for the days now − 29 … now: a recorded sample where there is one;
 * after it, the last known value repeats; before the first one, a ramp from the key result's
 * creation up to its current progress.
 */
export function krTrend(
  samples: DaySamples | undefined,
  kr: { progress: number; createdAt: string },
  now: number,
): number[] {
  const current = kr.progress;
  const created = Date.parse(kr.createdAt);
  const age = Number.isNaN(created)
    ? 0
    : Math.min(TREND_DAYS, Math.max(0, Math.round((now - created) / DAY)));
  const points: number[] = [];
  let known: number | null = null;
  for (let i = TREND_DAYS - 1; i >= 0; i--) {
    const recorded = samples?.[dayKey(now - i * DAY)];
    if (recorded !== undefined) {
      known = recorded;
      points.push(recorded);
    } else if (known !== null) {
      points.push(known);
    } else {
      const estimate = age === 0 ? current : current * Math.min(1, Math.max(0, (age - i) / age));
      points.push(Math.max(0, Math.round(estimate)));
    }
  }
  return points;
}

/** "Trend: +12% over the last week": the last point against the one seven positions earlier. */
export function trendText(points: readonly number[]): string {
  if (points.length === 0) return "Trend: +0% over the last week";
  const last = points[points.length - 1];
  const before = points[Math.max(0, points.length - 1 - WEEK)];
  const delta = last - before;
  return `Trend: ${delta >= 0 ? "+" : ""}${delta}% over the last week`;
}
