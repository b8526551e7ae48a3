// Completion overrides: the done state a task's check shows while its complete or reopen request
// is on its way. Every request holds its own override until it ends; the check shows the latest
// one still held. So a quick complete-then-reopen shows the last choice throughout, whichever
// request ends first, and a failed reopen falls back to a complete still in flight.

import { useSyncExternalStore } from "react";
import { createSignal } from "./signal";

export type OverrideToken = symbol;

interface Override {
  done: boolean;
  token: OverrideToken;
}

const overrides = new Map<string, Override[]>();
const signal = createSignal();

export const subscribeCompletion = signal.subscribe;

/** Shows `done` for the task from now on; returns the token that releases this override. */
export function setCompletionOverride(taskId: string, done: boolean): OverrideToken {
  const token: OverrideToken = Symbol(taskId);
  overrides.set(taskId, [...(overrides.get(taskId) ?? []), { done, token }]);
  signal.emit();
  return token;
}

/** Releases the override `token` set; the task shows the latest one still held, if any. */
export function dropCompletionOverride(taskId: string, token: OverrideToken): void {
  const held = overrides.get(taskId);
  if (!held?.some((o) => o.token === token)) return;
  const rest = held.filter((o) => o.token !== token);
  if (rest.length > 0) overrides.set(taskId, rest);
  else overrides.delete(taskId);
  signal.emit();
}

/** The done state the task shows by override, else undefined. */
export function getCompletionOverride(taskId: string): boolean | undefined {
  return overrides.get(taskId)?.at(-1)?.done;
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
