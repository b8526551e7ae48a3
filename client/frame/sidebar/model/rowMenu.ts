// Which actions a list row's overflow menu offers, in order, and which are disabled.

import type { ListNode } from "../../../protocol";

export type RowAction = "move-up" | "move-down" | "rename" | "new-sublist" | "archive" | "delete";

export interface RowMenuEntry {
  action: RowAction;
  disabled: boolean;
}

/** The menu of a row; "Move up" and "Move down" need a sibling shown above or below it. */
export function rowMenu(
  list: Pick<ListNode, "access">,
  hasPrevious: boolean,
  hasNext: boolean,
): RowMenuEntry[] {
  const owner = list.access === "owner";
  const edit = owner || list.access === "write";
  const entries: RowMenuEntry[] = [];
  if (owner) {
    entries.push({ action: "move-up", disabled: !hasPrevious });
    entries.push({ action: "move-down", disabled: !hasNext });
  }
  if (edit) {
    entries.push({ action: "rename", disabled: false });
    entries.push({ action: "new-sublist", disabled: false });
  }
  if (owner) {
    entries.push({ action: "archive", disabled: false });
    entries.push({ action: "delete", disabled: false });
  }
  return entries;
}

/** Whether the user may rename the list (double-click on its name, the menu's "Rename"). */
export function canEdit(list: Pick<ListNode, "access">): boolean {
  return list.access === "owner" || list.access === "write";
}

/** What a rename commits: the trimmed name, or null when blank or unchanged (just close). */
export function renameTo(current: string, typed: string): string | null {
  const name = typed.trim();
  return name === "" || name === current ? null : name;
}
