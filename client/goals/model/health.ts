// The health of a goal and of its key results: progress against the elapsed share of the goal's
// timeline, from its creation to its target date. It moves with the clock as well as with the
// work.

import type { Goal, KeyResult } from "../../protocol";

export type GoalStatus = "completed" | "on_track" | "at_risk" | "not_started";

export const STATUS_LABEL: Record<GoalStatus, string> = {
  completed: "Completed",
  on_track: "On Track",
  at_risk: "At Risk",
  not_started: "Not Started",
};

/** The colours the status draws in: the warning colour, the faint text colour, or green. */
export const STATUS_COLOR: Record<GoalStatus, string> = {
  completed: "#16a34a",
  on_track: "#16a34a",
  at_risk: "var(--color-warning)",
  not_started: "var(--color-text-subtle)",
};

/** Points a goal may lag the elapsed share of its timeline and still be on track. */
const SLACK = 12;
/** Below this elapsed share, nothing done yet is "not started" rather than late. */
const STARTING = 0.05;

/**
 * The share of the timeline behind `now` (0–1), or null without a target date. A timeline that
 * ends where it starts (or before) is 0 until its end and 1 from then on.
 */
export function elapsedFraction(
  goal: Pick<Goal, "createdAt" | "targetDate">,
  now: number,
): number | null {
  if (!goal.targetDate) return null;
  const start = Date.parse(goal.createdAt);
  const end = Date.parse(goal.targetDate);
  if (Number.isNaN(start) || Number.isNaN(end)) return null;
  if (end <= start) return now >= end ? 1 : 0;
  return Math.min(1, Math.max(0, (now - start) / (end - start)));
}

/** The status for a progress, the elapsed share, and whether there is any work to measure. */
export function statusFor(progress: number, fraction: number | null, hasWork = true): GoalStatus {
  if (progress >= 100) return "completed";
  if (!hasWork || (progress === 0 && (fraction === null || fraction < STARTING))) {
    return "not_started";
  }
  if (
    fraction !== null &&
    (progress < fraction * 100 - SLACK || (fraction >= 1 && progress < 100))
  ) {
    return "at_risk";
  }
  return "on_track";
}

export function goalStatus(goal: Goal, now: number): GoalStatus {
  return statusFor(goal.progress, elapsedFraction(goal, now), goal.keyResults.length > 0);
}

/** A key result is measured against its goal's timeline, and always has work. */
export function keyResultStatus(kr: KeyResult, goal: Goal, now: number): GoalStatus {
  return statusFor(kr.progress, elapsedFraction(goal, now), true);
}

/** Key results that are not at risk (completed and not started ones count as on track). */
export function onTrackCount(goal: Goal, now: number): number {
  return goal.keyResults.filter((kr) => keyResultStatus(kr, goal, now) !== "at_risk").length;
}
