// Where a dragged list lands on a row, and what the drop does. The zone follows the pointer's
// height within the row: the top band files the list before the row, the bottom band after it,
// the middle puts it into the row. Folder rows give "into" more room than plain lists.

import type { ListNode } from "../../../protocol";
import { locate, isSelfOrDescendant } from "./tree";

export type DropZone = "before" | "into" | "after";

/** The band of a folder row (a folder flag or any children) and of a plain list. */
export const FOLDER_BAND = 0.25;
export const LIST_BAND = 0.4;

type PlanNode = Pick<ListNode, "id" | "parentListId" | "isFolder" | "access"> & {
  children: readonly PlanNode[];
};

export function isFolderRow(node: Pick<ListNode, "isFolder"> & { children: readonly unknown[] }) {
  return node.isFolder || node.children.length > 0;
}

/** The zone for a pointer `offset` px below the top of a row `height` px tall. */
export function dropZoneAt(offset: number, height: number, folderRow: boolean): DropZone {
  const band = (folderRow ? FOLDER_BAND : LIST_BAND) * height;
  if (offset < band) return "before";
  if (offset >= height - band) return "after";
  return "into";
}

/** What a drop does. */
export type DropPlan =
  /** Refused or nothing to do: no change, nothing shown. */
  | { kind: "none" }
  /** Move `draggedId` under `parentListId` (null: the top level) at `position` (or last). */
  | { kind: "move"; draggedId: string; parentListId: string | null; position?: number }
  /** Into a plain list: ask for a folder that holds both. */
  | { kind: "folder-prompt"; draggedId: string; targetId: string };

const NONE: DropPlan = { kind: "none" };

/** Whether a row may show a drop at all: anything but a read-only list. */
export function acceptsDrop(target: Pick<ListNode, "access">): boolean {
  return target.access !== "read";
}

/**
 * The plan for dropping `draggedId` on `targetId` in `zone`. `roots` is the whole tree (hidden
 * workspaces and the Inbox included), so positions count every sibling the service knows.
 */
export function planListDrop(
  roots: readonly PlanNode[],
  draggedId: string,
  targetId: string,
  zone: DropZone,
): DropPlan {
  if (draggedId === targetId) return NONE;
  const dragged = locate(roots, draggedId);
  const target = locate(roots, targetId);
  if (!dragged || !target) return NONE;
  if (dragged.node.access !== "owner" || !acceptsDrop(target.node)) return NONE;
  if (isSelfOrDescendant(roots, draggedId, targetId)) return NONE;

  if (zone === "into") {
    if (!target.node.isFolder) return { kind: "folder-prompt", draggedId, targetId };
    if (dragged.parentId === targetId) return NONE;
    return { kind: "move", draggedId, parentListId: targetId };
  }

  const parentId = target.parentId;
  if (parentId !== null && isSelfOrDescendant(roots, draggedId, parentId)) return NONE;
  const siblings = target.siblings;
  const t = target.index;
  const d = siblings.findIndex((node) => node.id === draggedId);
  const position = t - (d >= 0 && d < t ? 1 : 0) + (zone === "after" ? 1 : 0);
  return { kind: "move", draggedId, parentListId: parentId, position };
}
