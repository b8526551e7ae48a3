// How a task's tracked time compares with its estimate, for its time section.

import { formatMinutes } from "../../tasks";

export interface EstimateProgress {
  /** How full the bar is, 0–100. */
  percent: number;
  /** "{p}% of the estimate". */
  tooltip: string;
  note: string;
  over: boolean;
}

/** Nothing without a positive estimate. */
export function estimateProgress(
  totalSeconds: number,
  estimateMinutes: number | null,
): EstimateProgress | null {
  if (estimateMinutes === null || !(estimateMinutes > 0)) return null;
  const share = ((totalSeconds / 60) * 100) / estimateMinutes;
  const over = Math.round(totalSeconds / 60) - estimateMinutes;
  const note =
    over > 0
      ? `${formatMinutes(over)} over estimate`
      : over < 0
        ? `${formatMinutes(-over)} left of estimate`
        : "on estimate";
  return {
    percent: Math.min(100, share),
    tooltip: `${Math.round(share)}% of the estimate`,
    note,
    over: over > 0,
  };
}

/** The minutes typed into the log field, when they are a positive number. */
export function loggableMinutes(text: string): number | null {
  const value = Number(text.trim());
  return text.trim() !== "" && Number.isFinite(value) && value > 0 ? value : null;
}
