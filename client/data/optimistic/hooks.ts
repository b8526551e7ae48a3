// The optimistic operations as views call them: each hook returns a stable function bound to the
// view's query cache. The ports (outbox, sounds, uploads, clock) are the application's own unless
// an `OptimisticPortsProvider` above gives others (tests do).

import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import {
  createContext,
  createElement,
  useCallback,
  useContext,
  useMemo,
  type ReactNode,
} from "react";
import type { Attachment, CreateTaskInput, Task } from "../../protocol";
import type { TaskPatch } from "./cache/taskCaches";
import { attachToTask, removeAttachment, uploadAttachment } from "./ops/attachments";
import { toggleComplete } from "./ops/complete";
import {
  optimisticAddSubtask,
  optimisticCreateCard,
  optimisticCreateTask,
  type NewTaskBody,
} from "./ops/create";
import { confirmedDelete, deferredDelete } from "./ops/delete";
import { reschedule } from "./ops/reschedule";
import { flushTaskEdits, optimisticTaskUpdate } from "./ops/update";
import { defaultPorts, type OpContext, type OptimisticPorts } from "./ports";
import type { StagedFile } from "./stagedFiles";
import type { SchedulePatch } from "./stores/schedule";

const PortsContext = createContext<OptimisticPorts>(defaultPorts);

export function OptimisticPortsProvider({
  ports,
  children,
}: {
  ports: OptimisticPorts;
  children?: ReactNode;
}) {
  return createElement(PortsContext.Provider, { value: ports }, children);
}

/** The ports of the view's optimistic operations (for operations that live beside their view). */
export function useOptimisticPorts(): OptimisticPorts {
  return useContext(PortsContext);
}

function useOpContext(): OpContext {
  const client = useQueryClient();
  const ports = useContext(PortsContext);
  return useMemo(() => ({ client, ports }), [client, ports]);
}

/** Completes (or reopens) a task: `done` is the state on screen; the check flips at once. */
export function useToggleComplete(): (taskId: string, done: boolean) => Promise<void> {
  const ctx = useOpContext();
  return useCallback((taskId, done) => toggleComplete(ctx, taskId, done), [ctx]);
}

/** Hides the tasks behind an undo snackbar and deletes them when it closes without Undo. */
export function useDeferredDelete(): (
  taskIds: readonly string[],
  message?: string,
  onCommit?: () => void,
) => Promise<void> {
  const ctx = useOpContext();
  return useCallback(
    (taskIds, message, onCommit) => deferredDelete(ctx, taskIds, message, onCommit),
    [ctx],
  );
}

/** Changes any of a task's start, estimate and due date; shown at once as an override. */
export function useReschedule(): (taskId: string, patch: SchedulePatch) => Promise<void> {
  const ctx = useOpContext();
  return useCallback((taskId, patch) => reschedule(ctx, taskId, patch), [ctx]);
}

/** Creates a top-level task; resolves with the service's record (optimistic when offline). */
export function useOptimisticCreateTask(): (
  body: NewTaskBody,
  images?: readonly StagedFile[],
  filter?: string,
) => Promise<Task> {
  const ctx = useOpContext();
  return useCallback(
    (body, images, filter) => optimisticCreateTask(ctx, body, images, filter),
    [ctx],
  );
}

/** Adds a subtask; resolves with the service's record (optimistic when offline). */
export function useOptimisticAddSubtask(): (
  parentId: string,
  title: string,
  images?: readonly StagedFile[],
) => Promise<Task> {
  const ctx = useOpContext();
  return useCallback(
    (parentId, title, images) => optimisticAddSubtask(ctx, parentId, title, images),
    [ctx],
  );
}

/** Adds cards to one board entry (its key as the board view reads it). */
export function useOptimisticCreateCard(
  boardKey: QueryKey,
): (columnKey: string, body: CreateTaskInput, images?: readonly StagedFile[]) => Promise<void> {
  const ctx = useOpContext();
  // Keys are compared by value: a board key rebuilt on every render keeps the function stable.
  const keyText = JSON.stringify(boardKey);
  return useCallback(
    (columnKey, body, images) =>
      optimisticCreateCard(ctx, JSON.parse(keyText) as QueryKey, columnKey, body, images),
    [ctx, keyText],
  );
}

/** Edits task fields; resolves true when the edit stands, false when it was rolled back. */
export function useOptimisticTaskUpdate(): (
  taskId: string,
  patch: TaskPatch,
  errorMessage?: string,
) => Promise<boolean> {
  const ctx = useOpContext();
  return useCallback(
    (taskId, patch, errorMessage) => optimisticTaskUpdate(ctx, taskId, patch, errorMessage),
    [ctx],
  );
}

/** Uploads files to an existing task; resolves true when every one was attached. */
export function useAttachToTask(): (
  taskId: string,
  files: readonly StagedFile[],
) => Promise<boolean> {
  const ctx = useOpContext();
  return useCallback((taskId, files) => attachToTask(ctx, taskId, files), [ctx]);
}

/** Removes an attachment and its image references in the description (the text on screen). */
export function useRemoveAttachment(): (
  taskId: string,
  attachment: Pick<Attachment, "id">,
  description?: string,
) => Promise<boolean> {
  const ctx = useOpContext();
  return useCallback(
    (taskId, attachment, description) => removeAttachment(ctx, taskId, attachment, description),
    [ctx],
  );
}

/** Sends the edits an editor held when it went away; silent on failure (see `flushTaskEdits`). */
export function useFlushTaskEdits(): (taskId: string, patch: TaskPatch) => Promise<boolean> {
  const ctx = useOpContext();
  return useCallback((taskId, patch) => flushTaskEdits(ctx, taskId, patch), [ctx]);
}

/** Deletes a task the user has already confirmed deleting; true when the delete stands. */
export function useConfirmedDelete(): (taskId: string) => Promise<boolean> {
  const ctx = useOpContext();
  return useCallback((taskId) => confirmedDelete(ctx, taskId), [ctx]);
}

/** Uploads one file to a task; rejects when it fails (the caller tells of it). */
export function useUploadAttachment(): (taskId: string, file: StagedFile) => Promise<void> {
  const ctx = useOpContext();
  return useCallback((taskId, file) => uploadAttachment(ctx, taskId, file), [ctx]);
}
