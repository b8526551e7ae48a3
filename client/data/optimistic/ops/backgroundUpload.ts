// The upload of staged images after a create: the task is marked as uploading, the files are
// attached, the views refresh. It never fails to its caller; a failure toasts and the task stays.

import { qk } from "../../query/keys";
import { refreshAfterChange } from "../../query/refresh";
import { optimisticWrite } from "../optimisticWrite";
import type { OpContext } from "../ports";
import type { StagedFile } from "../stagedFiles";
import { markUploading, unmarkUploading } from "../stores/uploading";

export const IMAGE_UPLOAD_FALLBACK = "Task added, but the image couldn't be attached.";

/** Starts the upload; the returned promise settles when it has ended (it never rejects). */
export async function uploadInBackground(
  { client, ports }: OpContext,
  taskId: string,
  files: readonly StagedFile[],
): Promise<void> {
  markUploading(taskId);
  const finish = async () => {
    await Promise.all([
      refreshAfterChange(client),
      // An open gallery of the task shows the new files.
      client.invalidateQueries({ queryKey: qk.attachments(taskId) }),
    ]).catch(() => {});
    unmarkUploading(taskId);
  };
  await optimisticWrite(ports, {
    send: () => ports.attachFiles(taskId, files),
    reconcile: finish,
    failureMessage: IMAGE_UPLOAD_FALLBACK,
    // Also after a failure: the files before the failing one are attached.
    afterFailure: finish,
  });
}

/** Starts the upload when there are files; does nothing otherwise. */
export function startImageUpload(
  ctx: OpContext,
  taskId: string,
  files: readonly StagedFile[] | undefined,
): void {
  if (files && files.length > 0) void uploadInBackground(ctx, taskId, files);
}
