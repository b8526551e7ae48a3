import type { Task } from "../../protocol/records";
import { priorityLevel } from "../priority";
import type { SortMode } from "./sortModes";

/**
 * The task fields the comparator chains read. `priority` is widened because a stored value
 * outside the scale must still sort (as level 0).
 */
export type SortableTask = Pick<Task, "position" | "createdAt" | "updatedAt"> & {
  effort?: Task["effort"];
  priority?: number | null;
};

/** A task with its subtasks, as the sorters see it. */
export interface SortableNode<T> extends SortableTask {
  children: readonly T[];
}

type Compare = (a: SortableTask, b: SortableTask) => number;

const byPosition: Compare = (a, b) => a.position - b.position;

// Instants all share one fixed ISO form, so comparing the text compares the time.
function textOrder(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

function byInstant(field: "createdAt" | "updatedAt", direction: 1 | -1): Compare {
  return (a, b) => direction * textOrder(a[field], b[field]) || byPosition(a, b);
}

function hasEffort(task: SortableTask): task is SortableTask & { effort: number } {
  return typeof task.effort === "number" && !Number.isNaN(task.effort);
}

// Tasks without an estimate go last in both directions; equal estimates keep their input order.
function byEffort(direction: 1 | -1): Compare {
  return (a, b) => {
    const hasA = hasEffort(a);
    const hasB = hasEffort(b);
    if (!hasA && !hasB) return byPosition(a, b);
    if (!hasA) return 1;
    if (!hasB) return -1;
    return direction * (a.effort - b.effort);
  };
}

// Unprioritised tasks go last in both directions.
function byPriority(direction: 1 | -1): Compare {
  return (a, b) => {
    const pa = priorityLevel(a.priority);
    const pb = priorityLevel(b.priority);
    if (pa === 0 && pb === 0) return byPosition(a, b);
    if (pa === 0) return 1;
    if (pb === 0) return -1;
    return direction * (pa - pb) || byPosition(a, b);
  };
}

const COMPARATORS: Readonly<Record<Exclude<SortMode, "manual">, Compare>> = {
  "modified-desc": byInstant("updatedAt", -1),
  "modified-asc": byInstant("updatedAt", 1),
  "created-desc": byInstant("createdAt", -1),
  "created-asc": byInstant("createdAt", 1),
  "priority-desc": byPriority(-1),
  "priority-asc": byPriority(1),
  "effort-asc": byEffort(1),
  "effort-desc": byEffort(-1),
};

/**
 * A new list in the mode's order; stable, so tasks equal under the whole chain keep their input
 * order. "manual" returns the input itself: the service already sends position order.
 */
export function sortTasks<T extends SortableTask>(
  tasks: readonly T[],
  mode: SortMode,
): readonly T[] {
  if (mode === "manual") return tasks;
  const compare = COMPARATORS[mode];
  if (!compare) return tasks;
  return [...tasks].sort(compare);
}

/**
 * The forest sorted at every level, each subtree kept under its parent. Sorted levels are new
 * arrays of node copies; "manual" returns the input unchanged.
 */
export function sortTaskTree<T extends SortableNode<T>>(
  nodes: readonly T[],
  mode: SortMode,
): readonly T[] {
  if (mode === "manual" || !(mode in COMPARATORS)) return nodes;
  const sortLevel = (level: readonly T[]): T[] =>
    sortTasks(level, mode).map((node): T =>
      node.children.length === 0 ? { ...node } : { ...node, children: sortLevel(node.children) },
    );
  return sortLevel(nodes);
}
