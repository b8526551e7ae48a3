// The organize page's texts that depend on counts and names.

import type { OrganizeApplied, OrganizeSuggestion } from "../../protocol";

export const APPLY_FAILED = "Couldn't apply that suggestion.";

const tasks = (n: number) => `${n} ${n === 1 ? "task" : "tasks"}`;

export function suggestionCount(n: number): string {
  return `${n} ${n === 1 ? "suggestion" : "suggestions"}`;
}

/** The apply button: "Add @phone", or Create "Garden". */
export function applyLabel(s: Pick<OrganizeSuggestion, "kind" | "tag" | "listName">): string {
  return s.kind === "tag" ? `Add ${s.tag ?? ""}` : `Create "${s.listName ?? ""}"`;
}

/** The toast after applying: "Tagged 3 tasks @phone", or Filed 1 task into "Garden". */
export function appliedMessage(
  s: Pick<OrganizeSuggestion, "kind" | "tag" | "listName">,
  result: OrganizeApplied,
): string {
  const n = result.applied;
  return s.kind === "tag"
    ? `Tagged ${tasks(n)} ${s.tag ?? ""}`
    : `Filed ${tasks(n)} into "${s.listName ?? ""}"`;
}

/** "+7 more" when the suggestion applies to more tasks than its preview shows. */
export function moreText(s: Pick<OrganizeSuggestion, "taskIds" | "tasks">): string | null {
  const more = s.taskIds.length - s.tasks.length;
  return more > 0 ? `+${more} more` : null;
}
