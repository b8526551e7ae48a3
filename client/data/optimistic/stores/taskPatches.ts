// Field changes of tasks on their way to the service (an edit, a board move). The cached entries
// take them at once, but a read that returns meanwhile brings the service's older fields back;
// readers of flat task lists lay these over what they read until the change has ended (sent and
// refetched, queued in the outbox, or restored).

import type { Task } from "../../../protocol";
import { createSignal } from "./signal";

export type PatchToken = symbol;

interface Held {
  patch: Partial<Task>;
  token: PatchToken;
}

const held = new Map<string, Held[]>();
const signal = createSignal();
let version = 0;

export const subscribeTaskPatches = signal.subscribe;

function changed(): void {
  version += 1;
  signal.emit();
}

/** Holds `patch` over the task from now on; returns the token that drops it. */
export function holdTaskPatch(taskId: string, patch: Partial<Task>): PatchToken {
  const token: PatchToken = Symbol(taskId);
  held.set(taskId, [...(held.get(taskId) ?? []), { patch, token }]);
  changed();
  return token;
}

export function dropTaskPatch(taskId: string, token: PatchToken): void {
  const list = held.get(taskId);
  if (!list?.some((h) => h.token === token)) return;
  const rest = list.filter((h) => h.token !== token);
  if (rest.length > 0) held.set(taskId, rest);
  else held.delete(taskId);
  changed();
}

/** A number that changes whenever a patch is held or dropped. */
export function taskPatchesVersion(): number {
  return version;
}

/** The tasks with every held patch laid over them, in the order they were made. */
export function withHeldPatches<T extends Task>(tasks: readonly T[]): readonly T[] {
  if (held.size === 0) return tasks;
  let out: T[] | null = null;
  tasks.forEach((task, i) => {
    const patches = held.get(task.id);
    if (!patches) return;
    out ??= tasks.slice();
    out[i] = patches.reduce<T>((t, h) => ({ ...t, ...h.patch }), task);
  });
  return out ?? tasks;
}

export function resetTaskPatches(): void {
  held.clear();
  changed();
}
