// Reading the lists tree for the list page: finding the viewed list, the quick-add targets under
// it, list names for the nested scope's badges, and the workspace a list belongs to.

import type { ListNode, Workspace } from "../../protocol";

/** The list with `id` anywhere in the tree, or null. */
export function findList(tree: readonly ListNode[] | undefined, id: string): ListNode | null {
  if (!tree) return null;
  for (const node of tree) {
    if (node.id === id) return node;
    const inner = findList(node.children ?? [], id);
    if (inner) return inner;
  }
  return null;
}

/** A list a new task may be filed in from this page, with its depth below the viewed list. */
export interface AddTarget {
  id: string;
  name: string;
  depth: number;
}

/**
 * The viewed list itself unless it is a folder, then every descendant list that is not a folder,
 * depth first, each with its depth (the viewed list is depth 0).
 */
export function addTargets(list: ListNode | null): AddTarget[] {
  if (!list) return [];
  const out: AddTarget[] = [];
  const walk = (node: ListNode, depth: number): void => {
    if (!node.isFolder) out.push({ id: node.id, name: node.name, depth });
    for (const child of node.children ?? []) walk(child, depth + 1);
  };
  walk(list, 0);
  return out;
}

/** The label of a target in a picker: two spaces of indent per level (kept by the layout). */
export function indentedName(name: string, depth: number): string {
  return `${"\u00a0\u00a0".repeat(Math.max(0, depth))}${name}`;
}

/** List id → name for every list of the tree, at any depth. */
export function listNames(tree: readonly ListNode[] | null | undefined): Map<string, string> {
  const names = new Map<string, string>();
  const walk = (nodes: readonly ListNode[]): void => {
    for (const node of nodes) {
      names.set(node.id, node.name);
      walk(node.children ?? []);
    }
  };
  walk(tree ?? []);
  return names;
}

/**
 * The workspace of a list: its own `workspaceId`, else the nearest ancestor's; a list without
 * one belongs to the user's personal workspace.
 */
export function workspaceOfList(
  tree: readonly ListNode[] | undefined,
  listId: string,
  workspaces: readonly Workspace[] | undefined,
): Workspace | null {
  if (!workspaces) return null;
  let found: string | null | undefined;
  const walk = (nodes: readonly ListNode[], inherited: string | null): boolean => {
    for (const node of nodes) {
      const own = node.workspaceId ?? inherited;
      if (node.id === listId) {
        found = own;
        return true;
      }
      if (walk(node.children ?? [], own)) return true;
    }
    return false;
  };
  walk(tree ?? [], null);
  if (found) return workspaces.find((w) => w.id === found) ?? null;
  return workspaces.find((w) => w.isPersonal && w.role === "owner") ?? null;
}
