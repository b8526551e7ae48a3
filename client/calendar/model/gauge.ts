// The workload gauge of a day: committed time against the working day.

import { fmtMins } from "./durations";

export type GaugeState = "ok" | "near" | "over";

export interface Gauge {
  state: GaugeState;
  /** Percent of the bar filled, 4–100. */
  fill: number;
  text: string;
  tooltip: string;
}

const NEAR_RATIO = 0.85;

/** Nothing when nothing is committed. */
export function workloadGauge(
  committed: number,
  workdayStart: number,
  workdayEnd: number,
): Gauge | null {
  if (committed <= 0) return null;
  const capacity = Math.max(0, workdayEnd - workdayStart);
  const ratio = capacity > 0 ? committed / capacity : 1;
  const over = capacity > 0 && committed > capacity;
  const state: GaugeState = over ? "over" : ratio >= NEAR_RATIO ? "near" : "ok";
  const fill = Math.max(4, Math.min(100, Math.round(ratio * 100)));
  const text = capacity > 0 ? `${fmtMins(committed)} / ${fmtMins(capacity)}` : fmtMins(committed);
  let tooltip = `${fmtMins(committed)} committed`;
  if (capacity > 0) {
    tooltip += ` of your ${fmtMins(capacity)} workday`;
    tooltip += over
      ? ` — over by ${fmtMins(committed - capacity)}`
      : ` (${Math.round(ratio * 100)}%)`;
  }
  return { state, fill, text, tooltip };
}
