// The inline field columns of the List mode: which show, in which order, and how wide they are.

import type { TaskScope, ViewFieldKey } from "../../../protocol";
import type { GroupByMode, ShownFields } from "../../../viewKit/modes/viewState";

/** Fixed widths, reserved even when a cell is empty, so the rows stay aligned. */
export const FIELD_WIDTHS: Readonly<Record<ViewFieldKey, number>> = {
  due: 82,
  status: 84,
  assignee: 34,
};

export const FIELD_LABELS: Readonly<Record<ViewFieldKey, string>> = {
  due: "Due",
  status: "Status",
  assignee: "Assignee",
};

export interface ColumnInput {
  fields: ShownFields;
  fieldOrder: readonly ViewFieldKey[];
  /** The grouping in effect: its own field is the section, so its column is left out. */
  grouping: GroupByMode;
  scope: TaskScope;
  /** Members besides the owner in the viewed list's workspace (0 when unknown). */
  workspaceMembers: number;
}

/**
 * The columns shown, in field order: each only when its field is on; Due not while grouped by
 * date, Status not while grouped by status; Assignee only outside the "list" scope or when the
 * list's workspace has other members.
 */
export function visibleColumns({
  fields,
  fieldOrder,
  grouping,
  scope,
  workspaceMembers,
}: ColumnInput): ViewFieldKey[] {
  return fieldOrder.filter((key) => {
    if (!fields[key]) return false;
    if (key === "due") return grouping !== "date";
    if (key === "status") return grouping !== "status";
    return scope !== "list" || workspaceMembers >= 1;
  });
}

/** The text of the fields menu's trigger: "Fields", plus " (shown/total)" when any is hidden. */
export function fieldsTriggerText(fields: ShownFields): string {
  const keys = Object.keys(fields) as ViewFieldKey[];
  const shown = keys.filter((key) => fields[key]).length;
  return shown === keys.length ? "Fields" : `Fields (${shown}/${keys.length})`;
}
