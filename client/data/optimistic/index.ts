// Optimistic task changes: the change shows at once (an override, or a patch of the cached
// entries), the request follows, and each operation ends in one of three ways — success
// (reconcile by refetch), offline (keep it, persist it with the cache, queue it in the outbox)
// or failure (restore exactly what was shown, and tell the user). See CONTEXT.md.

import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { patchTaskCaches, type TaskPatch } from "./cache/taskCaches";
import { useOptimisticTaskUpdate, useReschedule } from "./hooks";
import { useOptimisticDue } from "./stores/schedule";

export {
  OptimisticPortsProvider,
  useAttachToTask,
  useConfirmedDelete,
  useDeferredDelete,
  useFlushTaskEdits,
  useOptimisticAddSubtask,
  useOptimisticCreateCard,
  useOptimisticCreateTask,
  useOptimisticPorts,
  useOptimisticTaskUpdate,
  useRemoveAttachment,
  useReschedule,
  useToggleComplete,
  useUploadAttachment,
} from "./hooks";
export { buildOptimisticTask, leafNode, type OptimisticTaskInput } from "./buildTask";
export {
  cachedTaskNode,
  patchTaskCaches,
  removeTaskFromCaches,
  restoreTaskViews,
  snapshotTaskViews,
  type TaskPatch,
  type TaskViewSnapshot,
} from "./cache/taskCaches";
export { toggleComplete, COMPLETE_FALLBACK } from "./ops/complete";
export { confirmedDelete, deferredDelete, deletedMessage, DELETE_FALLBACK } from "./ops/delete";
export { reschedule, RESCHEDULE_FALLBACK } from "./ops/reschedule";
export { flushTaskEdits, optimisticTaskUpdate, UPDATE_FALLBACK } from "./ops/update";
export {
  optimisticAddSubtask,
  optimisticCreateCard,
  optimisticCreateTask,
  type NewTaskBody,
} from "./ops/create";
export { IMAGE_UPLOAD_FALLBACK, uploadInBackground } from "./ops/backgroundUpload";
export {
  ATTACH_FALLBACK,
  REMOVE_ATTACHMENT_FALLBACK,
  attachToTask,
  removeAttachment,
} from "./ops/attachments";
export { stripAttachmentImages } from "./descriptionImages";
export { defaultPorts, type OpContext, type OptimisticPorts } from "./ports";
export {
  optimisticWrite,
  type OptimisticWrite,
  type Restore,
  type WriteOutcome,
} from "./optimisticWrite";
export {
  attachStagedFiles,
  plainUploadBody,
  readAsDataUrl,
  setStagedFileUploader,
  type StagedFile,
  type StagedFileUploader,
} from "./stagedFiles";
export { getCompletionOverride, subscribeCompletion, useOptimisticDone } from "./stores/completion";
export {
  isPendingDelete,
  pendingDeleteVersion,
  prunePendingDelete,
  subscribePendingDeletes,
  usePendingDeleteVersion,
  type PrunableTask,
} from "./stores/pendingDeletes";
export {
  applyScheduleOverride,
  getScheduleOverride,
  scheduleVersion,
  subscribeSchedule,
  useOptimisticDue,
  useScheduleVersion,
  type SchedulePatch,
} from "./stores/schedule";
export { isImageUploading, subscribeUploading, useImageUploading } from "./stores/uploading";
export {
  dropTaskPatch,
  holdTaskPatch,
  subscribeTaskPatches,
  taskPatchesVersion,
  withHeldPatches,
  type PatchToken,
} from "./stores/taskPatches";
export { resetOptimisticStores } from "./stores/reset";

/** `patchTaskCaches` bound to the view's query cache. */
export function usePatchTaskCaches(): (taskId: string, patch: TaskPatch) => void {
  const client = useQueryClient();
  return useCallback((taskId, patch) => patchTaskCaches(client, taskId, patch), [client]);
}

/**
 * What the task badges take from this layer (`TaskBadgeServicesProvider` value, together with
 * the schedule popover once it exists): the optimistic due date, reschedule and field update.
 */
export const optimisticTaskServices = {
  useShownDue: useOptimisticDue,
  useReschedule,
  useTaskUpdate: useOptimisticTaskUpdate,
};
export { useNoteWrites, type NoteWrites } from "./noteHooks";
export { useDashboardReschedule } from "./dashboardHooks";
export {
  findDashboardTask,
  patchDashboardDue,
  rescheduleOnDashboard,
  type DueChange,
} from "./ops/dashboardDue";
export { rebaseFolder } from "./ops/notes";
