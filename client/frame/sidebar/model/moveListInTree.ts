// Applies a list move to the lists tree, for the optimistic update of a drop. The input is never
// changed: the nodes on the changed paths are copied, untouched subtrees are shared, so rows whose
// data did not change keep their identity and are not redrawn.

import type { DropZone } from "./dropZone";
import type { TreeNode } from "./tree";

type Mutable<T extends TreeNode> = T & { children: T[] };

/** Removes the node `id` wherever it is; `removed` is null when it is absent. */
function detach<T extends TreeNode>(
  nodes: readonly T[],
  id: string,
): { nodes: readonly T[]; removed: T | null } {
  const at = nodes.findIndex((node) => node.id === id);
  if (at >= 0) return { nodes: nodes.filter((_, i) => i !== at), removed: nodes[at] };
  for (let i = 0; i < nodes.length; i++) {
    const inner = detach(nodes[i].children as readonly T[], id);
    if (inner.removed) {
      const copy = nodes.slice();
      copy[i] = { ...nodes[i], children: inner.nodes };
      return { nodes: copy, removed: inner.removed };
    }
  }
  return { nodes, removed: null };
}

/** Rebuilds `nodes` with `edit` applied to the sibling sequence that holds `targetId`. */
function editSiblingsOf<T extends TreeNode>(
  nodes: readonly T[],
  targetId: string,
  edit: (siblings: T[], index: number) => void,
): readonly T[] | null {
  const at = nodes.findIndex((node) => node.id === targetId);
  if (at >= 0) {
    const copy = nodes.slice();
    edit(copy, at);
    return copy;
  }
  for (let i = 0; i < nodes.length; i++) {
    const inner = editSiblingsOf(nodes[i].children as readonly T[], targetId, edit);
    if (inner) {
      const copy = nodes.slice();
      copy[i] = { ...nodes[i], children: inner };
      return copy;
    }
  }
  return null;
}

/** The parent of `targetId` in `nodes` (null at the top; undefined when absent). */
function parentIdOf(
  nodes: readonly TreeNode[],
  targetId: string,
  parentId: string | null = null,
): string | null | undefined {
  for (const node of nodes) {
    if (node.id === targetId) return parentId;
    const inner = parentIdOf(node.children, targetId, node.id);
    if (inner !== undefined) return inner;
  }
  return undefined;
}

/**
 * The tree with `draggedId` moved into (as the last child of), before or after `targetId`; null
 * when either list is missing, or when the target lies inside the dragged list.
 */
export function moveListInTree<T extends TreeNode>(
  roots: readonly T[],
  draggedId: string,
  targetId: string,
  zone: DropZone,
): T[] | null {
  const { nodes: rest, removed } = detach(roots, draggedId);
  if (!removed) return null;

  if (zone === "into") {
    const moved = { ...removed, parentListId: targetId };
    const result = editSiblingsOf(rest, targetId, (siblings, index) => {
      const target = siblings[index];
      siblings[index] = { ...target, children: [...target.children, moved] } as Mutable<T>;
    });
    return result ? [...result] : null;
  }

  const parentId = parentIdOf(rest, targetId);
  if (parentId === undefined) return null;
  const moved = { ...removed, parentListId: parentId };
  const result = editSiblingsOf(rest, targetId, (siblings, index) => {
    siblings.splice(zone === "before" ? index : index + 1, 0, moved);
  });
  return result ? [...result] : null;
}
