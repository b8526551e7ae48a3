// Pure edits of task forests (`TaskNode[]`, as the list trees and `subtree` entries hold them).
// Every edit copies only the nodes on the path to what it changes; untouched subtrees, and the
// whole forest when nothing matched, keep their identity.

import type { TaskNode } from "../../../protocol";

type NodeEdit = (node: TaskNode) => TaskNode;

/** Applies `edit` to every node with the id, at any depth. */
export function mapTaskNode(node: TaskNode, taskId: string, edit: NodeEdit): TaskNode {
  const children = mapForest(node.children ?? [], taskId, edit);
  const base = children === node.children || !node.children ? node : { ...node, children };
  return node.id === taskId ? edit(base) : base;
}

/** Applies `edit` to every node with the id in the forest, at any depth. */
export function mapForest(forest: readonly TaskNode[], taskId: string, edit: NodeEdit): TaskNode[] {
  let out: TaskNode[] | null = null;
  for (let index = 0; index < forest.length; index += 1) {
    const node = forest[index];
    const next = mapTaskNode(node, taskId, edit);
    if (next !== node && out === null) out = forest.slice(0, index);
    if (out !== null) out.push(next);
  }
  return out ?? (forest as TaskNode[]);
}

/** Merges a field patch into every node with the id. */
export function patchForest(
  forest: readonly TaskNode[],
  taskId: string,
  patch: Partial<TaskNode>,
): TaskNode[] {
  return mapForest(forest, taskId, (node) => ({ ...node, ...patch }));
}

/** Removes every node with the id, at any depth (with its subtasks). */
export function removeFromForest(forest: readonly TaskNode[], taskId: string): TaskNode[] {
  let out: TaskNode[] | null = null;
  for (let index = 0; index < forest.length; index += 1) {
    const node = forest[index];
    let next: TaskNode | null = node;
    if (node.id === taskId) {
      next = null;
    } else if (node.children?.length) {
      const children = removeFromForest(node.children, taskId);
      if (children !== node.children) next = { ...node, children };
    }
    if (next !== node && out === null) out = forest.slice(0, index);
    if (out !== null && next !== null) out.push(next);
  }
  return out ?? (forest as TaskNode[]);
}

/** The node with its children and direct-subtask count moved by `delta` (never below 0). */
function withChildren(node: TaskNode, children: TaskNode[], delta: number): TaskNode {
  return { ...node, children, subtaskCount: Math.max(0, (node.subtaskCount ?? 0) + delta) };
}

/** Appends `child` to the children of every node with the parent's id, counting it. */
export function appendChild(
  forest: readonly TaskNode[],
  parentId: string,
  child: TaskNode,
): TaskNode[] {
  return mapForest(forest, parentId, (parent) =>
    withChildren(parent, [...(parent.children ?? []), child], 1),
  );
}

/** Removes the child from the parent's direct children, uncounting it when it was there. */
export function removeChild(
  forest: readonly TaskNode[],
  parentId: string,
  childId: string,
): TaskNode[] {
  return mapForest(forest, parentId, (parent) => {
    const children = parent.children ?? [];
    if (!children.some((c) => c.id === childId)) return parent;
    return withChildren(
      parent,
      children.filter((c) => c.id !== childId),
      -1,
    );
  });
}
