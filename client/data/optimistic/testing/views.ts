// The views a test opens over one list: its tree (with completed tasks, so completion stays
// visible), a task's subtree and the list's board, as a mounted screen would observe them.

import type { Board, Task, TaskNode } from "../../../protocol";
import { queries } from "../../query/catalogue";
import { qk } from "../../query/keys";
import type { Run } from "./harness";

export const LIST = "l1";
export const treeKey = qk.taskTree(LIST, "list", true, false);
export const openTreeKey = qk.taskTree(LIST, "list", false, false);
export const boardKey = qk.board("list", LIST, "status");

export async function openViews(run: Run, subtreeOf: string) {
  await run.open(queries.taskTree(LIST, "list", true, false));
  await run.open(queries.subtree(subtreeOf));
  await run.open(queries.board("list", LIST, "status"));
}

/** Finds a task in a forest, at any depth. */
export function findNode(forest: readonly TaskNode[], id: string): TaskNode | undefined {
  for (const node of forest) {
    if (node.id === id) return node;
    const deeper = findNode(node.children, id);
    if (deeper) return deeper;
  }
  return undefined;
}

/** The task as each open view shows it. */
export function shownIn(run: Run, id: string, subtreeOf: string) {
  const subtree = run.data<TaskNode>(qk.subtree(subtreeOf));
  return {
    tree: findNode(run.data<TaskNode[]>(treeKey) ?? [], id),
    subtree: subtree && findNode([subtree], id),
    board: run.data<Board>(boardKey)?.tasks.find((t: Task) => t.id === id),
  };
}

/** Every entry the views hold, as data. */
export function viewEntries(run: Run, subtreeOf: string) {
  return {
    tree: run.data(treeKey),
    subtree: run.data(qk.subtree(subtreeOf)),
    board: run.data(boardKey),
  };
}
