// Tasks: reads, creation, changes, structure and order.

import { newId } from "../ids";
import { qs, request, tzOffset } from "../request";
import type { Ok, Task, TaskFields, TaskNode } from "../records";
import { pick, seg } from "./path";

export interface TasksQuery {
  /** A smart-filter name. */
  filter?: string;
  listId?: string;
  includeCompleted?: boolean;
  includeHidden?: boolean;
}

/** "list": the list's own tasks; "nested": the list's and all its nested lists' tasks. */
export type TaskScope = "list" | "nested";

export interface TaskTreeQuery {
  listId?: string;
  scope?: TaskScope;
  includeCompleted?: boolean;
  includeHidden?: boolean;
}

/** A new task: a title, optionally the client-minted id, and any other fields. */
export type CreateTaskInput = Partial<TaskFields> & { title: string; id?: string };

/** A new subtask: a title and any other fields (the optimistic path also sends its id). */
export type CreateSubtaskInput = Partial<TaskFields> & { title: string; id?: string };

/** Any task fields; `completed` true completes the task, false reopens it. */
export type UpdateTaskInput = Partial<TaskFields> & { completed?: boolean };

export interface ReparentInput {
  /** null makes the task top-level. */
  parentTaskId?: string | null;
  listId?: string | null;
  position?: number;
}

const REPARENT_KEYS = [
  "parentTaskId",
  "listId",
  "position",
] as const satisfies readonly (keyof ReparentInput)[];

export const taskEndpoints = {
  /** Flat tasks; the time-zone offset always goes first so "today" is the user's today. */
  tasks: (query: TasksQuery = {}) =>
    request<Task[]>(
      "GET",
      `/tasks${qs({
        tzOffset: tzOffset(),
        filter: query.filter,
        listId: query.listId,
        includeCompleted: query.includeCompleted,
        includeHidden: query.includeHidden,
      })}`,
    ),
  /** Top-level tasks with their subtasks. */
  taskTree: (query: TaskTreeQuery = {}) =>
    request<TaskNode[]>(
      "GET",
      `/tasks/tree${qs({
        listId: query.listId,
        scope: query.scope,
        includeCompleted: query.includeCompleted,
        includeHidden: query.includeHidden,
      })}`,
    ),
  task: (id: string) => request<Task>("GET", `/tasks/${seg(id)}`),
  /** The task with all its subtasks. */
  subtree: (id: string) => request<TaskNode>("GET", `/tasks/${seg(id)}/subtree`),
  /**
   * Always carries a client-minted id (a fresh one when the caller gave none), so a repeated
   * create, such as an offline replay, is the same task.
   */
  createTask: ({ title, id, ...fields }: CreateTaskInput) =>
    request<Task>("POST", "/tasks", { title, id: id ?? newId(), ...fields }),
  updateTask: (id: string, changes: UpdateTaskInput) =>
    request<Task>("PATCH", `/tasks/${seg(id)}`, changes),
  /** Deletes the task and its subtasks. */
  deleteTask: (id: string) => request<Ok>("DELETE", `/tasks/${seg(id)}`),
  createSubtask: (parentId: string, input: CreateSubtaskInput) =>
    request<Task>("POST", `/tasks/${seg(parentId)}/subtasks`, input),
  reparent: (id: string, move: ReparentInput) =>
    request<Task>("POST", `/tasks/${seg(id)}/reparent`, pick(move, REPARENT_KEYS)),
  /** `ids` is one whole sibling group in its new order; each position becomes its index. */
  reorderTasks: (ids: readonly string[]) => request<Ok>("POST", "/tasks/reorder", { ids }),
  setNextAction: (id: string, isNextAction: boolean) =>
    request<Task>("POST", `/tasks/${seg(id)}/next-action`, { isNextAction }),
  /** Completes the task; `completed` false reopens it. */
  complete: (id: string, completed = true) =>
    request<Task>("POST", `/tasks/${seg(id)}/complete`, { completed }),
};
