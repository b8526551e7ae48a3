// What the project banner says: the progress line, the momentum pill and its hover text.

import type { ProjectOverview } from "../../../protocol";

export type TrendTone = "green" | "sky" | "amber" | "red" | "slate";

const TRENDS: Readonly<Record<string, { label: string; tone: TrendTone }>> = {
  accelerating: { label: "Accelerating", tone: "green" },
  steady: { label: "Steady", tone: "sky" },
  slowing: { label: "Slowing", tone: "amber" },
  stalled: { label: "Stalled", tone: "red" },
  parked: { label: "Parked", tone: "slate" },
  done: { label: "Complete", tone: "sky" },
};

/** The momentum pill; an unknown trend shows as steady. */
export function trendPill(trend: unknown): { label: string; tone: TrendTone } {
  return (
    (typeof trend === "string" && Object.hasOwn(TRENDS, trend) && TRENDS[trend]) || TRENDS.steady
  );
}

export function trendHover(momentum: ProjectOverview["momentum"]): string {
  return `${momentum.completedLast7} completed in the last 7 days (${momentum.completedPrev7} the week before)`;
}

/** "42% · 5/12 done". */
export function progressText(overview: ProjectOverview): string {
  return `${overview.percentComplete}% · ${overview.completedTasks}/${overview.totalTasks} done`;
}

/** The progress bar's width in percent, kept between 0 and 100. */
export function progressWidth(percent: number): number {
  if (!Number.isFinite(percent)) return 0;
  return Math.min(100, Math.max(0, percent));
}
