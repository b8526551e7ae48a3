// Pending deletes: tasks hidden while their undo window is open. Every view that shows tasks
// leaves these out — tree views through `prunePendingDelete` (keyed on the delete version), the
// board and the flat lists by the same test.

import { useSyncExternalStore } from "react";
import { createSignal } from "./signal";

/** A task, or a task node with its subtasks. */
export interface PrunableTask<T> {
  id: string;
  children?: readonly T[];
}

const pending = new Set<string>();
let version = 0;
const signal = createSignal();

export const subscribePendingDeletes = signal.subscribe;

function changed(): void {
  version += 1;
  signal.emit();
}

export function addPendingDeletes(ids: readonly string[]): void {
  const before = pending.size;
  for (const id of ids) pending.add(id);
  if (pending.size !== before) changed();
}

export function removePendingDeletes(ids: readonly string[]): void {
  let removed = false;
  for (const id of ids) removed = pending.delete(id) || removed;
  if (removed) changed();
}

export function isPendingDelete(taskId: string): boolean {
  return pending.has(taskId);
}

/** Increases on every change of the pending set. */
export function pendingDeleteVersion(): number {
  return version;
}

export function usePendingDeleteVersion(): number {
  return useSyncExternalStore(subscribePendingDeletes, pendingDeleteVersion, pendingDeleteVersion);
}

function pruneNodes<T extends PrunableTask<T>>(nodes: readonly T[]): readonly T[] {
  let out: T[] | null = null;
  for (let index = 0; index < nodes.length; index += 1) {
    const node = nodes[index];
    let kept: T | null = node;
    if (pending.has(node.id)) {
      kept = null;
    } else if (node.children && node.children.length > 0) {
      const children = pruneNodes(node.children);
      if (children !== node.children) kept = { ...node, children };
    }
    if (kept !== node && out === null) out = nodes.slice(0, index);
    if (out !== null && kept !== null) out.push(kept);
  }
  return out ?? nodes;
}

/**
 * The forest (or flat task list) without the tasks pending delete, at any depth. Only the nodes
 * on the path to a removed task are copied; with nothing pending the input itself is returned.
 */
export function prunePendingDelete<T extends PrunableTask<T>>(forest: readonly T[]): readonly T[] {
  return pending.size === 0 ? forest : pruneNodes(forest);
}

export function resetPendingDeletes(): void {
  pending.clear();
  changed();
}
