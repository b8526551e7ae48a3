import { afterEach, describe, expect, it, vi } from "vitest";
import {
  TREND_KEY,
  dayKey,
  krTrend,
  mergeHistory,
  readTrendStore,
  recordKrProgress,
  trendText,
  writeTrendStore,
  type TrendStore,
} from "./trend";

const DAY = 86_400_000;
const NOW = new Date(2026, 4, 20, 15, 0).getTime(); // 20 May 2026, 15:00 local
const ago = (days: number) => NOW - days * DAY;

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("recording today's sample", () => {
  it("keeps the day's latest value and forgets days older than thirty", () => {
    let store: TrendStore = {
      k1: { [dayKey(ago(31))]: 5, [dayKey(ago(30))]: 6, [dayKey(ago(2))]: 20 },
    };
    store = recordKrProgress(store, [{ id: "k1", progress: 33 }], NOW);
    store = recordKrProgress(store, [{ id: "k1", progress: 41.6 }], NOW + 1000);
    expect(store.k1).toEqual({ [dayKey(ago(30))]: 6, [dayKey(ago(2))]: 20, [dayKey(NOW)]: 42 });
    // Progress is held to 0–100.
    expect(recordKrProgress({}, [{ id: "k2", progress: 130 }], NOW).k2).toEqual({
      [dayKey(NOW)]: 100,
    });
  });

  it("takes the service's history only for days the device has none of", () => {
    const device = { k1: { [dayKey(ago(1))]: 50 } };
    const history = {
      k1: { [dayKey(ago(3))]: 10, [dayKey(ago(1))]: 45 },
      k2: { [dayKey(ago(40))]: 1, [dayKey(ago(5))]: 7 },
    };
    expect(mergeHistory(device, history, NOW)).toEqual({
      k1: { [dayKey(ago(3))]: 10, [dayKey(ago(1))]: 50 },
      k2: { [dayKey(ago(5))]: 7 },
    });
  });
});

describe("reading thirty points", () => {
  it("ramps up to a key result first seen today, created ten days ago at 50 %", () => {
    const kr = { progress: 50, createdAt: new Date(ago(10)).toISOString() };
    const store = recordKrProgress({}, [{ id: "k", progress: 50 }], NOW);
    const points = krTrend(store.k, kr, NOW);
    expect(points).toHaveLength(30);
    expect(points.slice(0, 20)).toEqual(Array(20).fill(0));
    expect(points.slice(20)).toEqual([5, 10, 15, 20, 25, 30, 35, 40, 45, 50]);
  });

  it("repeats the last known sample over days without one", () => {
    const samples = { [dayKey(ago(5))]: 20, [dayKey(ago(2))]: 35 };
    const points = krTrend(
      samples,
      { progress: 40, createdAt: new Date(ago(60)).toISOString() },
      NOW,
    );
    expect(points.slice(-6)).toEqual([20, 20, 20, 35, 35, 35]);
    // Before the first sample: the ramp over the whole 30 days (age held to 30).
    expect(points[0]).toBe(Math.round(40 * (1 / 30)));
  });

  it("shows the current value throughout for a key result created today", () => {
    expect(
      krTrend(undefined, { progress: 60, createdAt: new Date(NOW).toISOString() }, NOW),
    ).toEqual(Array(30).fill(60));
  });

  it.each([
    [[...Array(22).fill(10), 12, 14, 16, 18, 20, 22, 24, 30], "Trend: +18% over the last week"],
    [[...Array(22).fill(50), 50, 50, 50, 50, 50, 50, 50, 40], "Trend: -10% over the last week"],
    [Array(30).fill(0), "Trend: +0% over the last week"],
    [[5, 9], "Trend: +4% over the last week"],
  ])("tooltip for %j", (points, text) => {
    expect(trendText(points)).toBe(text);
  });
});

describe("the stored trends", () => {
  it("round-trip, and an unreadable store counts as empty", () => {
    writeTrendStore({ k: { "2026-05-20": 10 } });
    expect(readTrendStore()).toEqual({ k: { "2026-05-20": 10 } });
    for (const text of ["{", "[]", '{"k":[1]}', '{"k":{"d":"x"}}']) {
      localStorage.setItem(TREND_KEY, text);
      expect(readTrendStore()).toEqual({});
    }
  });

  it("ignores a store that refuses writes", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("QuotaExceededError");
    });
    expect(() => writeTrendStore({ k: {} })).not.toThrow();
  });
});
