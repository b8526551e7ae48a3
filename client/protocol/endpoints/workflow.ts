// The board, statuses, labels and task types.

import { qs, request } from "../request";
import type { BestTime, Board, BoardGroupBy, Label, Ok, Status, TaskType } from "../records";
import { pick, seg } from "./path";
import type { TaskScope } from "./tasks";

export interface BoardQuery {
  scope?: TaskScope;
  listId?: string | null;
  groupBy?: BoardGroupBy;
}

export interface CreateStatusInput {
  name: string;
  listId?: string | null;
  canonicalKey?: string | null;
  color?: string | null;
  isCompleted?: boolean;
}

export interface UpdateStatusInput {
  name?: string;
  color?: string | null;
  position?: number;
  isCompleted?: boolean;
  canonicalKey?: string | null;
}

export interface DeleteStatusOptions {
  /** A status id to move the deleted status's tasks to. */
  reassignTo?: string;
  /** A list id to move them to. */
  moveToList?: string;
}

export interface CreateTaskTypeInput {
  name: string;
  color: string;
  bestTime?: BestTime | null;
}

export interface UpdateTaskTypeInput {
  name?: string;
  color?: string;
  bestTime?: BestTime | null;
  position?: number;
}

const CREATE_STATUS_KEYS = [
  "name",
  "listId",
  "canonicalKey",
  "color",
  "isCompleted",
] as const satisfies readonly (keyof CreateStatusInput)[];
const UPDATE_STATUS_KEYS = [
  "name",
  "color",
  "position",
  "isCompleted",
  "canonicalKey",
] as const satisfies readonly (keyof UpdateStatusInput)[];
const CREATE_TYPE_KEYS = [
  "name",
  "color",
  "bestTime",
] as const satisfies readonly (keyof CreateTaskTypeInput)[];
const UPDATE_TYPE_KEYS = [
  "name",
  "color",
  "bestTime",
  "position",
] as const satisfies readonly (keyof UpdateTaskTypeInput)[];

export const workflowEndpoints = {
  board: (query: BoardQuery = {}) =>
    request<Board>(
      "GET",
      `/board${qs({ scope: query.scope, listId: query.listId, groupBy: query.groupBy })}`,
    ),

  /** Every status of the user, global and per list. */
  statuses: () => request<Status[]>("GET", "/statuses"),
  /** A list's statuses; for a list shared with the user, the owner's. */
  statusesForList: (listId: string) => request<Status[]>("GET", `/statuses${qs({ listId })}`),
  createStatus: (input: CreateStatusInput) =>
    request<Status>("POST", "/statuses", pick(input, CREATE_STATUS_KEYS)),
  updateStatus: (id: string, changes: UpdateStatusInput) =>
    request<Status>("PATCH", `/statuses/${seg(id)}`, pick(changes, UPDATE_STATUS_KEYS)),
  deleteStatus: (id: string, options: DeleteStatusOptions = {}) =>
    request<Ok>(
      "DELETE",
      `/statuses/${seg(id)}${qs({ reassignTo: options.reassignTo, moveToList: options.moveToList })}`,
    ),

  labels: () => request<Label[]>("GET", "/labels"),
  taskTypes: () => request<TaskType[]>("GET", "/task-types"),
  createTaskType: (input: CreateTaskTypeInput) =>
    request<TaskType>("POST", "/task-types", pick(input, CREATE_TYPE_KEYS)),
  updateTaskType: (id: string, changes: UpdateTaskTypeInput) =>
    request<TaskType>("PUT", `/task-types/${seg(id)}`, pick(changes, UPDATE_TYPE_KEYS)),
  deleteTaskType: (id: string) => request<Ok>("DELETE", `/task-types/${seg(id)}`),
};
