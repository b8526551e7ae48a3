// Each key result's 30-day trend. The device's samples (model/trend.ts) are recorded whenever the
// goals arrive or their progress changes; a device with no samples from before today takes the
// service's daily history once.

import { useQuery } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { queries } from "../../data";
import type { Goal, KeyResult } from "../../protocol";
import {
  dayKey,
  krTrend,
  mergeHistory,
  readTrendStore,
  recordKrProgress,
  writeTrendStore,
  type TrendStore,
} from "../model/trend";

/** Whether the device lacks samples from before today for a key result. */
function lacksHistory(store: TrendStore, keyResults: readonly KeyResult[], now: number): boolean {
  const today = dayKey(now);
  return keyResults.some((kr) => !Object.keys(store[kr.id] ?? {}).some((day) => day < today));
}

export function useTrends(
  goals: readonly Goal[] | undefined,
  arrivedAt: number,
  now: number,
): (kr: KeyResult) => number[] {
  const [store, setStore] = useState<TrendStore>(readTrendStore);
  const keyResults = useMemo(() => goals?.flatMap((g) => g.keyResults) ?? [], [goals]);
  // Asked once per device run, and only by a device without a trend of its own.
  const needsHistory = useRef<boolean | null>(null);
  if (needsHistory.current === null && keyResults.length > 0) {
    needsHistory.current = lacksHistory(store, keyResults, now);
  }
  const history = useQuery({ ...queries.goalHistory(), enabled: needsHistory.current === true });

  const progressKey = keyResults.map((kr) => `${kr.id}:${kr.progress}`).join(",");
  const day = dayKey(now);
  useEffect(() => {
    if (!goals) return;
    setStore((current) => {
      const merged = history.data ? mergeHistory(current, history.data, Date.now()) : current;
      const next = recordKrProgress(merged, keyResults, Date.now());
      writeTrendStore(next);
      return next;
    });
    // Recorded on arrival, on a change of progress, on a new day and when the history arrives.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [arrivedAt, progressKey, day, history.data]);

  return useCallback((kr: KeyResult) => krTrend(store[kr.id], kr, now), [store, now]);
}
