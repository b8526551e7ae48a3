// Planning: the reads (the dashboard, the focus queue and its recommendation, organize
// suggestions, time tracking) and the writes and rituals' reads: "Plan my day" (proposed, or
// committed), the evening review and its note, and applying an organize suggestion. The reads'
// records belong to the modules that show them, which name them through each function's type
// parameter.

import { qs, request, tzOffset } from "../request";
import type {
  Note,
  OrganizeApplied,
  OrganizeSuggestion,
  PlanMyDay,
  ShutdownReview,
} from "../records";
import { seg } from "./path";

/** Hidden workspace ids as one parameter, in a fixed order. */
const hiddenParam = (hidden: readonly string[]) => [...hidden].sort().join(",");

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
  /** The day at a glance in the user's zone, leaving out the hidden workspaces' lists. */
  dashboard: <T = unknown>(hidden: readonly string[]) =>
    request<T>("GET", `/dashboard${qs({ hidden: hiddenParam(hidden), tzOffset: tzOffset() })}`),
  focus: <T = unknown>(hidden: readonly string[]) =>
    request<T>("GET", `/focus${qs({ hidden: hiddenParam(hidden) })}`),
  /** What to do now, given the minutes free and the contexts at hand. */
  focusNow: <T = unknown>(
    minutes: number | null,
    contexts: readonly string[],
    hidden: readonly string[],
  ) =>
    request<T>(
      "GET",
      `/focus/now${qs({
        minutes: minutes ?? undefined,
        contexts: contexts.join(","),
        hidden: hiddenParam(hidden),
      })}`,
    ),
  organizeSuggestions: <T = unknown>() => request<T>("GET", "/organize/suggestions"),
  activeTimer: <T = unknown>() => request<T>("GET", "/timer"),
  timeStats: <T = unknown>() => request<T>("GET", "/time/stats"),
  taskTime: <T = unknown>(taskId: string) => request<T>("GET", `/tasks/${seg(taskId)}/time`),
  planDay: (input: PlanDayInput) => request<PlanMyDay>("POST", "/calendar/plan-day", input),
  shutdownReview: (date?: string) =>
    request<ShutdownReview>("GET", `/calendar/shutdown${qs({ date })}`),
  saveShutdownNote: (input: ShutdownNoteInput) =>
    request<Note>("POST", "/calendar/shutdown/note", input),
  applyOrganize: (input: OrganizeApplyInput) =>
    request<OrganizeApplied>("POST", "/organize/apply", input),
};
