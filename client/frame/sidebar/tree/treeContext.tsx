// What every row of the lists tree shares: the write actions, the drop-target store, the
// workspace tags, and the hooks into the tree (open the folder prompt, open a list). The value
// changes only when one of these does, so a row redraws for its own data alone.

import { createContext, useContext, useSyncExternalStore, useCallback } from "react";
import type { Workspace } from "../../../protocol";
import type { ListActions } from "../data/listActions";
import type { DropZone } from "../model/dropZone";
import type { DropTargetStore } from "./dragBridge";
import type { RenameRequests } from "./renameRequests";

export interface TreeContextValue {
  actions: ListActions;
  drops: DropTargetStore;
  renames: RenameRequests;
  /** The workspace of a top-level row when the rows carry workspace icons, else null. */
  workspaceOf(workspaceId: string | null): Workspace | null;
  /** Drops a list on a row as a drag would (the menu's "Move up" and "Move down" use it). */
  dropList(draggedId: string, targetId: string, zone: DropZone): void;
}

export const TreeContext = createContext<TreeContextValue | null>(null);

export function useTree(): TreeContextValue {
  const value = useContext(TreeContext);
  if (!value) throw new Error("A list row must be drawn inside the lists tree.");
  return value;
}

/** The zone shown on one row while a list is dragged over it. */
export function useDropZone(drops: DropTargetStore, listId: string): DropZone | null {
  const read = useCallback(() => drops.zoneFor(listId), [drops, listId]);
  return useSyncExternalStore(drops.subscribe, read, read);
}
