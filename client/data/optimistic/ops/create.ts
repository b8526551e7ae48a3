// Creates: a new top-level task, a subtask, a board card. The row appears at once with the id the
// service will keep; on success the refresh brings the service's record in place of it.
// Creates fail to their caller (after taking the row back out), so the caller can restore what
// was typed and say so; they never toast themselves.

import type { QueryKey } from "@tanstack/react-query";
import { api, type CreateTaskInput, type Task } from "../../../protocol";
import { refreshAfterChange } from "../../query/refresh";
import { buildOptimisticTask, leafNode } from "../buildTask";
import {
  addCardToBoard,
  addSubtaskToCaches,
  appendToFilterList,
  appendToListTrees,
  removeCardFromBoard,
  removeFromEntries,
  removeSubtaskFromCaches,
} from "../cache/taskCaches";
import { optimisticWrite, type OptimisticWrite } from "../optimisticWrite";
import type { OpContext } from "../ports";
import type { StagedFile } from "../stagedFiles";
import { startImageUpload } from "./backgroundUpload";

/** A new task: at least its title and list, and any other task fields. */
export type NewTaskBody = CreateTaskInput & { listId: string | null };

/** Sends the create; on success waits for the refresh and starts any image upload. */
async function settleCreate(
  ctx: OpContext,
  optimistic: Task,
  write: Pick<OptimisticWrite<Task>, "apply" | "send" | "queue">,
  images: readonly StagedFile[] | undefined,
): Promise<Task> {
  const outcome = await optimisticWrite(ctx.ports, {
    ...write,
    // Offline, the row stays and is persisted with the cache; staged files cannot go along.
    // Once refetched, the row is the service's record and can be opened.
    reconcile: async (created) => {
      await refreshAfterChange(ctx.client).catch(() => {});
      startImageUpload(ctx, created?.id ?? optimistic.id, images);
    },
  });
  // No toast here: the caller puts back what was typed and says so.
  if (outcome.ending === "restored") throw outcome.error;
  return outcome.ending === "sent" ? (outcome.result ?? optimistic) : optimistic;
}

/**
 * Creates a top-level task: appended to every list tree of its list and, when given, to the
 * smart filter it was captured in. Resolves with the service's record, or the optimistic task
 * when offline; rejects with the service's error after taking the row back out.
 */
export function optimisticCreateTask(
  ctx: OpContext,
  body: NewTaskBody,
  images?: readonly StagedFile[],
  filter?: string,
): Promise<Task> {
  const { client, ports } = ctx;
  const task = buildOptimisticTask(body, ports.now());
  const requestBody = { ...body, id: task.id };
  const apply = () => {
    const touched: QueryKey[] = [];
    if (task.listId) touched.push(...appendToListTrees(client, task.listId, leafNode(task)));
    if (filter) touched.push(...appendToFilterList(client, filter, task));
    ports.playSound("create");
    return () => removeFromEntries(client, touched, task.id);
  };
  return settleCreate(
    ctx,
    task,
    {
      apply,
      send: () => api.createTask(requestBody),
      queue: { kind: "createTask", body: requestBody },
    },
    images,
  );
}

/**
 * Adds a subtask under its parent, at whatever depth the parent sits, in every subtree and list
 * tree. Resolves with the service's record, or the optimistic subtask when offline.
 */
export function optimisticAddSubtask(
  ctx: OpContext,
  parentId: string,
  title: string,
  images?: readonly StagedFile[],
): Promise<Task> {
  const { client, ports } = ctx;
  const task = buildOptimisticTask({ title, parentTaskId: parentId }, ports.now());
  const body = { title, id: task.id };
  return settleCreate(
    ctx,
    task,
    {
      apply: () => {
        addSubtaskToCaches(client, parentId, leafNode(task));
        ports.playSound("create");
        return () => removeSubtaskFromCaches(client, parentId, task.id);
      },
      send: () => api.createSubtask(parentId, body),
      queue: { kind: "createSubtask", parentId, body },
    },
    images,
  );
}

/**
 * Adds a card to one column of one board entry. Resolves when the card stands (created, or
 * queued while offline); rejects after taking the card back out.
 */
export async function optimisticCreateCard(
  ctx: OpContext,
  boardKey: QueryKey,
  columnKey: string,
  body: CreateTaskInput,
  images?: readonly StagedFile[],
): Promise<void> {
  const { client, ports } = ctx;
  const task = buildOptimisticTask(body, ports.now());
  const requestBody = { ...body, id: task.id };
  await settleCreate(
    ctx,
    task,
    {
      apply: () => {
        addCardToBoard(client, boardKey, columnKey, task);
        ports.playSound("create");
        return () => removeCardFromBoard(client, boardKey, columnKey, task.id);
      },
      send: () => api.createTask(requestBody),
      queue: { kind: "createTask", body: requestBody },
    },
    images,
  );
}
