// Which goal the page shows: the tab (active or archived goals), the selection, and the deep link
// "/goals?goal={id}".

import type { Goal } from "../../protocol";

export type GoalTab = "active" | "archived";

export function goalsOfTab(goals: readonly Goal[], tab: GoalTab): Goal[] {
  return goals.filter((g) => g.isArchived === (tab === "archived"));
}

/**
 * The goal to show: the selected one while it is in the shown tab, else (unless a goal is being
 * created) the tab's first goal, else none.
 */
export function resolveSelection(
  goals: readonly Goal[],
  tab: GoalTab,
  selectedId: string | null,
  creating: boolean,
): string | null {
  const shown = goalsOfTab(goals, tab);
  if (selectedId !== null && shown.some((g) => g.id === selectedId)) return selectedId;
  if (creating) return null;
  return shown[0]?.id ?? null;
}

/** What a `goal` parameter asks once the goals have loaded: drop it, or show that goal. */
export type DeepLink = { kind: "unknown" } | { kind: "show"; id: string; tab: GoalTab };

export function deepLink(goals: readonly Goal[], goalId: string): DeepLink {
  const goal = goals.find((g) => g.id === goalId);
  if (!goal) return { kind: "unknown" };
  return { kind: "show", id: goal.id, tab: goal.isArchived ? "archived" : "active" };
}
