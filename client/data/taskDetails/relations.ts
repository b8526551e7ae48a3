// Linked notes and dependencies: nothing changes before the service answers; its answer (the
// whole new state) goes into the task's entry. A dependency also changes the other task's
// "Blocking" list and what is blocked, so every `dependencies` entry and the task views refresh.

import { api, type LinkedNote, type TaskDependencies } from "../../protocol";
import { qk } from "../query/keys";
import { refreshAfterChange } from "../query/refresh";
import type { OpContext } from "../optimistic/ports";
import { sectionFailure } from "./failure";

export const LINK_NOTE_FAILED = "Couldn't link the note.";
export const UNLINK_NOTE_FAILED = "Couldn't unlink the note.";
export const DEPENDENCIES_FAILED = "Couldn't update dependencies.";

async function answerInto<T>(
  send: () => Promise<T>,
  store: (answer: T) => Promise<void> | void,
  failure: string,
): Promise<boolean> {
  let answer: T;
  try {
    answer = await send();
  } catch (error) {
    sectionFailure(error, failure);
    return false;
  }
  await store(answer);
  return true;
}

export function linkTaskNote({ client }: OpContext, taskId: string, noteId: string) {
  return answerInto<LinkedNote[]>(
    () => api.linkTaskNote(taskId, noteId),
    (notes) => void client.setQueryData(qk.taskNotes(taskId), notes),
    LINK_NOTE_FAILED,
  );
}

export function unlinkTaskNote({ client }: OpContext, taskId: string, noteId: string) {
  return answerInto<LinkedNote[]>(
    () => api.unlinkTaskNote(taskId, noteId),
    (notes) => void client.setQueryData(qk.taskNotes(taskId), notes),
    UNLINK_NOTE_FAILED,
  );
}

function storeDependencies(ctx: OpContext, taskId: string) {
  return async (record: TaskDependencies) => {
    ctx.client.setQueryData(qk.dependencies(taskId), record);
    await ctx.client.invalidateQueries({
      predicate: (q) => q.queryKey[0] === "dependencies" && q.queryKey[1] !== taskId,
    });
    void refreshAfterChange(ctx.client).catch(() => {});
  };
}

export function addDependency(ctx: OpContext, taskId: string, dependsOnId: string) {
  return answerInto(
    () => api.addDependency(taskId, dependsOnId),
    storeDependencies(ctx, taskId),
    DEPENDENCIES_FAILED,
  );
}

export function removeDependency(ctx: OpContext, taskId: string, dependsOnId: string) {
  return answerInto(
    () => api.removeDependency(taskId, dependsOnId),
    storeDependencies(ctx, taskId),
    DEPENDENCIES_FAILED,
  );
}
