// What the Time page says about planned against actual time.

import type { EstimateBias, TimeComparison, TimeDay } from "../../protocol";
import { formatDuration, formatMinutes } from "../../tasks";

export type BiasTone = "under" | "over" | "on";

export interface BiasText {
  tone: BiasTone;
  /** The headline in parts; `strong` parts are emphasised. */
  headline: { text: string; strong?: boolean }[];
  detail: string;
}

/** Rounding noise a ratio worked out from seconds may carry (66 / 60 is not quite 1.1). */
const EPSILON = 1e-9;

export function biasTone(ratio: number): BiasTone {
  if (ratio >= 1.1 - EPSILON) return "under";
  if (ratio <= 0.9 + EPSILON) return "over";
  return "on";
}

export function biasText(bias: EstimateBias): BiasText {
  const tone = biasTone(bias.ratio);
  const p = Math.round(Math.abs(bias.ratio - 1) * 100);
  const headline =
    tone === "on"
      ? [
          { text: "Your estimates are " },
          { text: "spot on", strong: true },
          { text: " — within 10% of reality." },
        ]
      : [
          { text: "You " },
          { text: tone === "under" ? "under-estimate" : "over-estimate", strong: true },
          { text: " by about " },
          { text: `${p}%`, strong: true },
          { text: " on average." },
        ];
  const tasks = bias.taskCount === 1 ? "task" : "tasks";
  const detail =
    `Across ${bias.taskCount} ${tasks}: estimated ${formatMinutes(bias.totalEstimateMinutes)},` +
    ` actually took ${formatMinutes(bias.totalActualMinutes)}.` +
    (tone === "under" ? " Pad your estimates to plan a realistic workload." : "");
  return { tone, headline, detail };
}

/** One row of the estimate-against-actual chart, in minutes on a scale shared by all rows. */
export interface ComparisonBar {
  taskId: string;
  title: string;
  completed: boolean;
  estimate: number;
  actual: number;
  over: boolean;
  estLabel: string;
  actualLabel: string;
}

export function comparisonBars(rows: readonly TimeComparison[]): {
  bars: ComparisonBar[];
  max: number;
} {
  const bars = rows.map((c) => {
    const actual = c.actualSeconds / 60;
    return {
      taskId: c.taskId,
      title: c.taskTitle,
      completed: c.completed,
      estimate: c.estimateMinutes,
      actual,
      over: actual > c.estimateMinutes,
      estLabel: `est ${formatMinutes(c.estimateMinutes)}`,
      actualLabel: `actual ${formatDuration(c.actualSeconds)}`,
    };
  });
  const max = Math.max(0, ...bars.flatMap((b) => [b.estimate, b.actual]));
  return { bars, max };
}

/** "Mar 5" for "2024-03-05", read as that calendar day wherever the reader is. */
export function dayLabel(date: string): string {
  const [y, m, d] = date.split("-").map(Number);
  return new Date(y, m - 1, d).toLocaleDateString(undefined, { month: "short", day: "numeric" });
}

/** What the daily chart shows, in words. */
export function daysSummary(days: readonly TimeDay[]): string {
  const total = days.reduce((sum, d) => sum + d.seconds, 0);
  if (days.length === 0) return "No days to show.";
  const busiest = days.reduce((best, d) => (d.seconds > best.seconds ? d : best), days[0]);
  const span = `${formatDuration(total)} tracked over the last ${days.length} ${days.length === 1 ? "day" : "days"}`;
  return busiest.seconds > 0
    ? `${span}; the most on ${dayLabel(busiest.date)}, ${formatDuration(busiest.seconds)}.`
    : `${span}.`;
}
