// Completion overrides: the done state a task's check shows while its complete or reopen request
// is on its way. Each override carries a token, so an earlier request that ends late cannot drop
// the override of a later one (a quick complete-then-reopen shows the last choice throughout).

import { useSyncExternalStore } from "react";
import { createSignal } from "./signal";

export type OverrideToken = symbol;

interface Override {
  done: boolean;
  token: OverrideToken;
}

const overrides = new Map<string, Override>();
const signal = createSignal();

export const subscribeCompletion = signal.subscribe;

/** Shows `done` for the task from now on; returns the token that may later drop it. */
export function setCompletionOverride(taskId: string, done: boolean): OverrideToken {
  const token: OverrideToken = Symbol(taskId);
  overrides.set(taskId, { done, token });
  signal.emit();
  return token;
}

/** Drops the task's override, but only while it is still the one `token` set. */
export function dropCompletionOverride(taskId: string, token: OverrideToken): void {
  if (overrides.get(taskId)?.token !== token) return;
  overrides.delete(taskId);
  signal.emit();
}

/** The done state shown for the task: its override, else undefined. */
export function getCompletionOverride(taskId: string): boolean | undefined {
  return overrides.get(taskId)?.done;
}

/** The done state to show: the override when there is one, else the service's state. */
export function useOptimisticDone(taskId: string, serverDone: boolean): boolean {
  const read = () => getCompletionOverride(taskId);
  return useSyncExternalStore(subscribeCompletion, read, read) ?? serverDone;
}

export function resetCompletionOverrides(): void {
  overrides.clear();
  signal.emit();
}
