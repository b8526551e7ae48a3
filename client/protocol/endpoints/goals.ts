// Goals and their key results. Every change answers the whole goal as the service now computes it
// (deleting a goal answers only success). Reads of the list go through the query catalogue.

import { request } from "../request";
import type { Goal, GoalMode, KeyResultHistory, KeyResultKind, Ok } from "../records";
import { pick, seg } from "./path";

export interface GoalInput {
  name?: string;
  description?: string;
  icon?: string | null;
  color?: string | null;
  mode?: GoalMode;
  /** A day "YYYY-MM-DD" (the end of it in the user's zone), or "" for no date. */
  targetDate?: string;
  isArchived?: boolean;
}

export interface KeyResultInput {
  title?: string;
  kind?: KeyResultKind;
  startValue?: number;
  targetValue?: number;
  currentValue?: number;
  unit?: string;
  linkedTaskIds?: string[];
  linkedListId?: string | null;
}

const GOAL_KEYS = [
  "name",
  "description",
  "icon",
  "color",
  "mode",
  "targetDate",
  "isArchived",
] as const satisfies readonly (keyof GoalInput)[];

const KEY_RESULT_KEYS = [
  "title",
  "kind",
  "startValue",
  "targetValue",
  "currentValue",
  "unit",
  "linkedTaskIds",
  "linkedListId",
] as const satisfies readonly (keyof KeyResultInput)[];

export const goalEndpoints = {
  goals: () => request<Goal[]>("GET", "/goals"),
  goal: (id: string) => request<Goal>("GET", `/goals/${seg(id)}`),
  /** The service's daily progress samples of the last 30 days. */
  goalHistory: () => request<KeyResultHistory>("GET", "/goals/history"),
  createGoal: (input: GoalInput & { name: string }) =>
    request<Goal>("POST", "/goals", pick(input, GOAL_KEYS)),
  updateGoal: (id: string, changes: GoalInput) =>
    request<Goal>("PATCH", `/goals/${seg(id)}`, pick(changes, GOAL_KEYS)),
  deleteGoal: (id: string) => request<Ok>("DELETE", `/goals/${seg(id)}`),
  addKeyResult: (goalId: string, input: KeyResultInput & { title: string }) =>
    request<Goal>("POST", `/goals/${seg(goalId)}/key-results`, pick(input, KEY_RESULT_KEYS)),
  updateKeyResult: (id: string, changes: KeyResultInput) =>
    request<Goal>("PATCH", `/key-results/${seg(id)}`, pick(changes, KEY_RESULT_KEYS)),
  deleteKeyResult: (id: string) => request<Goal>("DELETE", `/key-results/${seg(id)}`),
};
