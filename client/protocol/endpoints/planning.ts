// The planning reads: the dashboard, the focus queue and its recommendation, organize
// suggestions, time tracking and goals. Their records belong to the modules that show them, which
// name them through each function's type parameter.

import { qs, request, tzOffset } from "../request";
import { seg } from "./path";

/** Hidden workspace ids as one parameter, in a fixed order. */
const hiddenParam = (hidden: readonly string[]) => [...hidden].sort().join(",");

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
};
