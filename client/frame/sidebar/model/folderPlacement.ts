// Where the folder made from two lists goes: in the target's parent, at the place the target had,
// counted among the siblings that stay there (both lists move into the folder).

import { locate, type TreeNode } from "./tree";

export interface FolderPlacement {
  parentListId: string | null;
  position: number;
}

export function folderPlacement(
  roots: readonly TreeNode[],
  draggedId: string,
  targetId: string,
): FolderPlacement | null {
  const target = locate(roots, targetId);
  if (!target || !locate(roots, draggedId)) return null;
  const d = target.siblings.findIndex((node) => node.id === draggedId);
  const position = target.index - (d >= 0 && d < target.index ? 1 : 0);
  return { parentListId: target.parentId, position };
}
