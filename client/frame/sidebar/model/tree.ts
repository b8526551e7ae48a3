// Reading the lists tree: finding a node, its sibling sequence, its parent, and whether one list
// lies inside another. The tree is the service's `ListNode` forest in display order.

export interface TreeNode {
  id: string;
  parentListId: string | null;
  children: readonly TreeNode[];
}

/** Where a node sits: its parent (null at the top), its siblings and its index among them. */
export interface TreePlace<T extends TreeNode> {
  node: T;
  parentId: string | null;
  siblings: readonly T[];
  index: number;
}

/** The node with `id` and where it sits, or null when it is not in the tree. */
export function locate<T extends TreeNode>(roots: readonly T[], id: string): TreePlace<T> | null {
  const walk = (nodes: readonly T[], parentId: string | null): TreePlace<T> | null => {
    for (let index = 0; index < nodes.length; index++) {
      const node = nodes[index];
      if (node.id === id) return { node, parentId, siblings: nodes, index };
      const found = walk(node.children as readonly T[], node.id);
      if (found) return found;
    }
    return null;
  };
  return walk(roots, null);
}

export function findNode<T extends TreeNode>(roots: readonly T[], id: string): T | null {
  return locate(roots, id)?.node ?? null;
}

/** Whether `id` is `ancestorId` itself or lies anywhere below it. */
export function isSelfOrDescendant(
  roots: readonly TreeNode[],
  ancestorId: string,
  id: string,
): boolean {
  if (ancestorId === id) return true;
  const ancestor = findNode(roots, ancestorId);
  return ancestor !== null && findNode(ancestor.children, id) !== null;
}

/** Every node, each before its children, in tree order. */
export function flattenTree<T extends TreeNode>(roots: readonly T[]): T[] {
  const out: T[] = [];
  const walk = (nodes: readonly T[]): void => {
    for (const node of nodes) {
      out.push(node);
      walk(node.children as readonly T[]);
    }
  };
  walk(roots);
  return out;
}

/** The tree with `patch` applied to the node `id` (copies only the path to it). */
export function patchNode<T extends TreeNode>(
  roots: readonly T[],
  id: string,
  patch: Partial<T>,
): T[] {
  let changed = false;
  const walk = (nodes: readonly T[]): readonly T[] => {
    let copy: T[] | null = null;
    nodes.forEach((node, i) => {
      let next = node;
      if (node.id === id) next = { ...node, ...patch };
      else {
        const children = walk(node.children as readonly T[]);
        if (children !== node.children) next = { ...node, children };
      }
      if (next !== node) {
        changed = true;
        copy ??= nodes.slice();
        copy[i] = next;
      }
    });
    return copy ?? nodes;
  };
  const result = walk(roots);
  return changed ? [...result] : [...roots];
}
