// The cached entries that show tasks and can be edited in place: every `subtree` entry (one task
// with its subtasks), every list tree ([`tasks`, "tree", …], list and timeline forms), every
// `board`, the smart filters' flat lists (a changed task shows changed at once; the refresh after
// the change then drops one that no longer belongs), and the two full task lists the goals page
// reads (every task, flat, so a patch always applies). Calendar lists and the dashboard are not
// edited here; they catch up on the refresh after a change.

import type { QueryClient, QueryKey } from "@tanstack/react-query";
import type { Board, Task, TaskNode } from "../../../protocol";
import { qk } from "../../query/keys";
import { addCard, isBoard, patchBoardTask, removeCard, removeFromBoard } from "./board";
import { appendChild, mapTaskNode, patchForest, removeChild, removeFromForest } from "./forest";

const SUBTREES: QueryKey = ["subtree"];
const TREES: QueryKey = qk.trees();
const BOARDS: QueryKey = ["board"];
const FULL_LISTS: QueryKey[] = [qk.goalLinkedTasks(), qk.goalPickerTasks()];
const FILTER_LISTS: QueryKey = ["tasks", "filter"];

/** A field patch of one task, as views and the service exchange it. */
export type TaskPatch = Partial<Task>;

function isNode(value: unknown): value is TaskNode {
  return typeof value === "object" && value !== null && typeof (value as Task).id === "string";
}

function isForest(value: unknown): value is TaskNode[] {
  return Array.isArray(value);
}

function isTaskList(value: unknown): value is Task[] {
  return Array.isArray(value);
}

/** Rewrites every entry under `prefix` whose data passes `guard`; unchanged data is not written. */
function editEntries<T>(
  client: QueryClient,
  prefix: QueryKey,
  guard: (data: unknown) => data is T,
  edit: (data: T, key: QueryKey) => T,
): QueryKey[] {
  const touched: QueryKey[] = [];
  for (const [key, data] of client.getQueriesData({ queryKey: prefix })) {
    if (!guard(data)) continue;
    const next = edit(data, key);
    if (next === data) continue;
    const invalidated = client.getQueryState(key)?.isInvalidated ?? false;
    client.setQueryData(key, next);
    // An entry waiting for its refetch (invalidated while no view showed it) still needs it: the
    // patch alone would make the rest of its data look fresh.
    if (invalidated) {
      void client.invalidateQueries({ queryKey: key, exact: true, refetchType: "none" });
    }
    touched.push(key);
  }
  return touched;
}

function patchFullList(tasks: Task[], taskId: string, patch: TaskPatch): Task[] {
  const at = tasks.findIndex((task) => task.id === taskId);
  if (at < 0) return tasks;
  const next = tasks.slice();
  next[at] = { ...next[at], ...patch };
  return next;
}

/** The flat list without the task and every task below it. */
function removeFromFullList(tasks: Task[], taskId: string): Task[] {
  const gone = new Set([taskId]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const task of tasks) {
      if (!gone.has(task.id) && task.parentTaskId !== null && gone.has(task.parentTaskId)) {
        gone.add(task.id);
        grew = true;
      }
    }
  }
  const next = tasks.filter((task) => !gone.has(task.id));
  return next.length === tasks.length ? tasks : next;
}

/**
 * Merges the patch into the task wherever a subtree, list tree, board or full task list shows it.
 * No request.
 */
export function patchTaskCaches(client: QueryClient, taskId: string, patch: TaskPatch): void {
  const merge = (node: TaskNode): TaskNode => ({ ...node, ...patch });
  editEntries(client, SUBTREES, isNode, (node) => mapTaskNode(node, taskId, merge));
  editEntries(client, TREES, isForest, (forest) => patchForest(forest, taskId, patch));
  editEntries(client, BOARDS, isBoard, (board) => patchBoardTask(board, taskId, patch));
  for (const key of [...FULL_LISTS, FILTER_LISTS]) {
    editEntries(client, key, isTaskList, (tasks) => patchFullList(tasks, taskId, patch));
  }
}

/**
 * Merges a schedule patch (start, estimate, due date) into the flat list of open tasks the
 * calendar and the reminders read, where the task is in it. Such a patch never changes which
 * tasks belong in that list, so the entry can be edited in place (an offline reschedule keeps it).
 */
export function patchCalendarTasks(client: QueryClient, taskId: string, patch: TaskPatch): void {
  editEntries(client, qk.calendarTasks(), isTaskList, (tasks, key) => {
    if (key.length !== qk.calendarTasks().length) return tasks;
    const at = tasks.findIndex((t) => t.id === taskId);
    if (at < 0) return tasks;
    const next = tasks.slice();
    next[at] = { ...tasks[at], ...patch };
    return next;
  });
}

/**
 * Removes the task for good: from list trees at any depth, from every board's tasks and id
 * lists, from the subtasks of every subtree entry, and with its subtasks from the full lists.
 */
export function removeTaskFromCaches(client: QueryClient, taskId: string): void {
  editEntries(client, SUBTREES, isNode, (node) => {
    const children = removeFromForest(node.children ?? [], taskId);
    return children === node.children ? node : { ...node, children };
  });
  editEntries(client, TREES, isForest, (forest) => removeFromForest(forest, taskId));
  editEntries(client, BOARDS, isBoard, (board) => removeFromBoard(board, taskId));
  for (const key of [...FULL_LISTS, FILTER_LISTS]) {
    editEntries(client, key, isTaskList, (tasks) => removeFromFullList(tasks, taskId));
  }
}

/** The data of every subtree, list-tree, board, filter and full-list entry as it is, with its age. */
export interface TaskViewSnapshot {
  entries: { key: QueryKey; data: unknown; updatedAt: number }[];
}

export function snapshotTaskViews(client: QueryClient): TaskViewSnapshot {
  const entries: TaskViewSnapshot["entries"] = [];
  for (const prefix of [SUBTREES, TREES, BOARDS, FILTER_LISTS, ...FULL_LISTS]) {
    for (const query of client.getQueryCache().findAll({ queryKey: prefix })) {
      if (query.state.data === undefined) continue;
      entries.push({
        key: query.queryKey,
        data: query.state.data,
        updatedAt: query.state.dataUpdatedAt,
      });
    }
  }
  return { entries };
}

/** Writes every snapshot entry back exactly where it has changed since. */
export function restoreTaskViews(client: QueryClient, snapshot: TaskViewSnapshot): void {
  for (const { key, data, updatedAt } of snapshot.entries) {
    if (client.getQueryData(key) === data) continue;
    client.setQueryData(key, data, { updatedAt });
  }
}

/**
 * Appends the node at the end of every list tree of the list, whatever its scope and flags.
 * Returns the keys it changed (entries without data are left alone).
 */
export function appendToListTrees(client: QueryClient, listId: string, node: TaskNode): QueryKey[] {
  return editEntries(client, TREES, isForest, (forest, key) =>
    key[2] === listId ? [...forest, node] : forest,
  );
}

/** Appends the task to the smart filter's flat list when that entry has data. */
export function appendToFilterList(client: QueryClient, filter: string, task: Task): QueryKey[] {
  return editEntries(client, qk.filterTasks(filter), isTaskList, (tasks, key) =>
    key.length === 3 ? [...tasks, task] : tasks,
  );
}

/** Takes a task back out of the given tree and flat-list entries (flat tasks have no children). */
export function removeFromEntries(client: QueryClient, keys: QueryKey[], taskId: string): void {
  for (const key of keys) {
    const data = client.getQueryData(key);
    if (!isForest(data)) continue;
    const next = removeFromForest(data, taskId);
    if (next !== data) client.setQueryData(key, next);
  }
}

/** Adds the subtask under its parent, at any depth, in every subtree and list-tree entry. */
export function addSubtaskToCaches(client: QueryClient, parentId: string, child: TaskNode): void {
  editEntries(client, SUBTREES, isNode, (node) => appendChild([node], parentId, child)[0]);
  editEntries(client, TREES, isForest, (forest) => appendChild(forest, parentId, child));
}

/** Takes the subtask back out of the same entries, uncounting it from its parent. */
export function removeSubtaskFromCaches(
  client: QueryClient,
  parentId: string,
  childId: string,
): void {
  editEntries(client, SUBTREES, isNode, (node) => removeChild([node], parentId, childId)[0]);
  editEntries(client, TREES, isForest, (forest) => removeChild(forest, parentId, childId));
}

/** Adds a card to one board entry; false when that entry has no data. */
export function addCardToBoard(
  client: QueryClient,
  boardKey: QueryKey,
  columnKey: string,
  task: Task,
): boolean {
  const board = client.getQueryData<Board>(boardKey);
  if (!isBoard(board)) return false;
  client.setQueryData(boardKey, addCard(board, columnKey, task));
  return true;
}

export function removeCardFromBoard(
  client: QueryClient,
  boardKey: QueryKey,
  columnKey: string,
  taskId: string,
): void {
  const board = client.getQueryData<Board>(boardKey);
  if (!isBoard(board)) return;
  const next = removeCard(board, columnKey, taskId);
  if (next !== board) client.setQueryData(boardKey, next);
}

function findInForest(forest: readonly TaskNode[], taskId: string): TaskNode | null {
  const stack = [...forest];
  while (stack.length > 0) {
    const node = stack.pop()!;
    if (node.id === taskId) return node;
    if (node.children) stack.push(...node.children);
  }
  return null;
}

/**
 * The task as a view already has it (a subtree, a list tree, a board or a flat list), so an
 * editor can show it before its own read answers (or while offline): the node with the subtasks
 * that entry holds, [] where it holds none. Null when no entry has it.
 */
export function cachedTaskNode(client: QueryClient, taskId: string): TaskNode | null {
  for (const prefix of [SUBTREES, TREES]) {
    for (const [, data] of client.getQueriesData({ queryKey: prefix })) {
      const found = isNode(data) && !isForest(data) ? findInForest([data], taskId) : null;
      const inForest = isForest(data) ? findInForest(data as TaskNode[], taskId) : null;
      if (found ?? inForest) return found ?? inForest;
    }
  }
  for (const [, data] of client.getQueriesData({ queryKey: BOARDS })) {
    const task = isBoard(data) ? data.tasks.find((t) => t.id === taskId) : undefined;
    if (task) return { ...task, children: [] };
  }
  for (const [, data] of client.getQueriesData({ queryKey: qk.tasks() })) {
    const task = isTaskList(data) ? data.find((t) => (t as Task).id === taskId) : undefined;
    if (task) return { children: [], ...task };
  }
  return null;
}
