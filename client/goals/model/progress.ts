// Progress as the goals page shows it: the service's goal, brought up to date with what this
// device shows of the tracked tasks right now (a completion in flight, a pending delete, a task
// moved between lists, a new current value). The rules are the service's own, so once the service
// has the same data both agree to the point.

import type { Goal, KeyResult, ListNode, Task } from "../../protocol";

/** The share of the way from start to target (either direction), rounded, held to 0–100. */
export function metricProgress(start: number, target: number, current: number): number {
  if (![start, target, current].every(Number.isFinite)) return 0;
  if (target === start) return current >= target ? 100 : 0;
  const share = Math.min(1, Math.max(0, (current - start) / (target - start)));
  return Math.floor(share * 100 + 0.5);
}

/** Done out of total as a whole percent, rounded half up; 0 when there is nothing. */
export function shareProgress(done: number, total: number): number {
  if (total <= 0) return 0;
  return Math.floor((done * 200 + total) / (2 * total));
}

/** The rounded mean of the key results' progress; 0 without key results. */
export function goalProgress(keyResults: readonly number[]): number {
  if (keyResults.length === 0) return 0;
  const sum = keyResults.reduce((total, p) => total + Math.min(100, Math.max(0, p)), 0);
  return Math.floor((2 * sum + keyResults.length) / (2 * keyResults.length));
}

/** What the device knows about tasks beyond the goal records. */
export interface LiveTasks {
  /** The full task list (every task, flat), when loaded. */
  tasks?: readonly Task[];
  /** The list is at least as recent as the goals: a tracked task missing from it is gone. */
  tasksCurrent: boolean;
  /** The lists tree, when loaded. */
  lists?: readonly ListNode[];
  /** The done state to show (a completion in flight wins). */
  done: (taskId: string, serverDone: boolean) => boolean;
  /** A delete waiting in its undo window. */
  pendingDelete: (taskId: string) => boolean;
}

function findList(nodes: readonly ListNode[], id: string): ListNode | null {
  for (const node of nodes) {
    if (node.id === id) return node;
    const inner = findList(node.children ?? [], id);
    if (inner) return inner;
  }
  return null;
}

/** The list and every list nested in it; null when the tree does not hold it. */
export function listScope(lists: readonly ListNode[], id: string): Set<string> | null {
  const root = findList(lists, id);
  if (!root) return null;
  const ids = new Set<string>();
  const stack = [root];
  while (stack.length > 0) {
    const node = stack.pop()!;
    ids.add(node.id);
    stack.push(...(node.children ?? []));
  }
  return ids;
}

/** The tasks of a list key result (its list and nested lists, subtasks included). */
export function tasksOfList(
  kr: KeyResult,
  live: Pick<LiveTasks, "tasks" | "lists" | "pendingDelete">,
): Task[] | null {
  if (kr.kind !== "list" || !kr.linkedListId || !live.tasks || !live.lists) return null;
  const scope = listScope(live.lists, kr.linkedListId);
  if (!scope) return null;
  return live.tasks.filter(
    (t) => t.listId !== null && scope.has(t.listId) && !live.pendingDelete(t.id),
  );
}

export function liveKeyResult(kr: KeyResult, live: LiveTasks, byId: Map<string, Task>): KeyResult {
  if (kr.kind === "metric") {
    return { ...kr, progress: metricProgress(kr.startValue, kr.targetValue, kr.currentValue) };
  }
  if (kr.kind === "task") {
    const linkedTasks = kr.linkedTasks.flatMap((ref) => {
      if (live.pendingDelete(ref.id)) return [];
      const task = byId.get(ref.id);
      if (!task && live.tasks && live.tasksCurrent) return [];
      const serverDone = task ? task.completedAt !== null : ref.done;
      return [{ id: ref.id, title: task?.title ?? ref.title, done: live.done(ref.id, serverDone) }];
    });
    const done = linkedTasks.filter((t) => t.done).length;
    return {
      ...kr,
      linkedTasks,
      linkedTaskIds: linkedTasks.map((t) => t.id),
      progress: shareProgress(done, linkedTasks.length),
    };
  }
  const tasks = tasksOfList(kr, live);
  if (!tasks) return kr;
  const listCompleted = tasks.filter((t) => live.done(t.id, t.completedAt !== null)).length;
  return {
    ...kr,
    listCompleted,
    listTotal: tasks.length,
    progress: shareProgress(listCompleted, tasks.length),
  };
}

/** The goal with every key result's progress, and its own, as the device shows them now. */
export function liveGoal(goal: Goal, live: LiveTasks, byId: Map<string, Task>): Goal {
  const keyResults = goal.keyResults.map((kr) => liveKeyResult(kr, live, byId));
  return { ...goal, keyResults, progress: goalProgress(keyResults.map((kr) => kr.progress)) };
}

/** The tasks by id, for `liveGoal`. */
export function tasksById(tasks: readonly Task[] | undefined): Map<string, Task> {
  return new Map((tasks ?? []).map((t) => [t.id, t]));
}
