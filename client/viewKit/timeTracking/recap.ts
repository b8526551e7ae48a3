// What the recap after a stop says: the session, the total tracked on the task, and how that
// compares with the plan.

import { formatDuration, formatMinutes } from "../../tasks";

export interface RecapFacts {
  sessionSeconds: number;
  totalSeconds: number;
  estimateMinutes: number | null;
}

export interface RecapText {
  /** "25m this session". */
  session: string;
  /** "45m tracked", followed by " · planned 30m" when there is an estimate. */
  tracked: string;
  /** The plan bar, when the estimate is above 0. */
  bar: { percent: number; tooltip: string } | null;
  verdict: string;
  /** "over", "under" or "on" plan; null without an estimate. */
  tone: "over" | "under" | "on" | null;
}

export const NO_ESTIMATE_TEXT = "No estimate set — add one to compare against next time.";

export function recapText({
  sessionSeconds,
  totalSeconds,
  estimateMinutes,
}: RecapFacts): RecapText {
  const hasEstimate = estimateMinutes !== null && estimateMinutes !== undefined;
  const tracked =
    `${formatDuration(totalSeconds)} tracked` +
    (hasEstimate ? ` · planned ${formatMinutes(estimateMinutes)}` : "");
  const base = { session: `${formatDuration(sessionSeconds)} this session`, tracked };
  if (!hasEstimate || estimateMinutes <= 0) {
    return { ...base, bar: null, verdict: NO_ESTIMATE_TEXT, tone: null };
  }
  const share = ((totalSeconds / 60) * 100) / estimateMinutes;
  const overBy = Math.round(totalSeconds / 60) - estimateMinutes;
  const bar = { percent: Math.min(100, share), tooltip: `${Math.round(share)}% of the plan` };
  if (overBy > 0)
    return { ...base, bar, verdict: `${formatMinutes(overBy)} over plan`, tone: "over" };
  if (overBy < 0) {
    return { ...base, bar, verdict: `${formatMinutes(-overBy)} under plan`, tone: "under" };
  }
  return { ...base, bar, verdict: "right on plan", tone: "on" };
}
