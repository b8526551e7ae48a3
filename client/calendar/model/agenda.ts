// The Agenda face's texts.

import type { GapPlan } from "../../protocol";
import { fmtMins } from "./durations";

/** "3 gaps · 2.2h free · 2 with a plan". */
export function planSummary(plan: Pick<GapPlan, "gaps" | "freeMinutes" | "filledGaps">): string {
  const n = plan.gaps.length;
  const hours = Math.round((plan.freeMinutes / 60) * 10) / 10;
  return `${n} ${n === 1 ? "gap" : "gaps"} · ${hours}h free · ${plan.filledGaps} with a plan`;
}

/** " · 1h 35m free" after a slot's label. */
export function slotFreeText(durationMinutes: number): string {
  return ` · ${fmtMins(durationMinutes)} free`;
}
