// The planning writes and the rituals' reads: "Plan my day" (proposed, or committed), the evening
// review and its note, and applying an organize suggestion. The dashboard and the suggestions are
// read through the cache (`dashboard`, `organize`).

import { qs, request } from "../request";
import type {
  Note,
  OrganizeApplied,
  OrganizeSuggestion,
  PlanMyDay,
  ShutdownReview,
} from "../records";

export interface PlanDayInput {
  commit: boolean;
  horizonDays: number;
  /** Local minus UTC, in minutes (+120 two hours east of UTC). */
  tzOffsetMinutes: number;
}

/** Omitted fields are not sent. */
export interface ShutdownNoteInput {
  journal?: string;
  handoff?: string;
  /** "YYYY-MM-DD"; today when absent. */
  date?: string;
}

export type OrganizeApplyInput = Pick<OrganizeSuggestion, "kind" | "tag" | "listName" | "taskIds">;

export const planningEndpoints = {
  planDay: (input: PlanDayInput) => request<PlanMyDay>("POST", "/calendar/plan-day", input),
  shutdownReview: (date?: string) =>
    request<ShutdownReview>("GET", `/calendar/shutdown${qs({ date })}`),
  saveShutdownNote: (input: ShutdownNoteInput) =>
    request<Note>("POST", "/calendar/shutdown/note", input),
  applyOrganize: (input: OrganizeApplyInput) =>
    request<OrganizeApplied>("POST", "/organize/apply", input),
};
