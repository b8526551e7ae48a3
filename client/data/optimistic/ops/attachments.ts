// Attachments of a task that exists: uploading files to it (one after another, through the same
// uploader as the composers' staged files) and removing one, with any image reference to it in
// the description. Neither can wait for the connection: a failure toasts and changes nothing.

import { api, type Attachment } from "../../../protocol";
import { qk } from "../../query/keys";
import { refreshAfterChange } from "../../query/refresh";
import { stripAttachmentImages } from "../descriptionImages";
import { optimisticWrite } from "../optimisticWrite";
import type { OpContext } from "../ports";
import type { StagedFile } from "../stagedFiles";
import { optimisticTaskUpdate } from "./update";

export const ATTACH_FALLBACK = "Couldn't attach the image.";
export const REMOVE_ATTACHMENT_FALLBACK = "Couldn't remove the attachment.";

/** The gallery and the task's counts, after an upload or a removal. */
async function refreshAttachments({ client }: OpContext, taskId: string): Promise<void> {
  await Promise.all([
    client.invalidateQueries({ queryKey: qk.attachments(taskId) }),
    refreshAfterChange(client),
  ]).catch(() => {});
}

/** Uploads the files to the task; true when every one was attached. */
export async function attachToTask(
  ctx: OpContext,
  taskId: string,
  files: readonly StagedFile[],
): Promise<boolean> {
  if (files.length === 0) return true;
  const outcome = await optimisticWrite(ctx.ports, {
    send: () => ctx.ports.attachFiles(taskId, files),
    reconcile: () => refreshAttachments(ctx, taskId),
    failureMessage: ATTACH_FALLBACK,
    // The files before the failing one are attached.
    afterFailure: () => refreshAttachments(ctx, taskId),
  });
  return outcome.ending === "sent";
}

/**
 * Uploads one file for a composer that tells of failures itself (the description editor): the
 * gallery and counts refresh after it either way; a failure rejects with its error.
 */
export async function uploadAttachment(
  ctx: OpContext,
  taskId: string,
  file: StagedFile,
): Promise<void> {
  try {
    await ctx.ports.attachFiles(taskId, [file]);
  } finally {
    await refreshAttachments(ctx, taskId);
  }
}

/**
 * Removes the attachment, then its image references from the description (`description` is the
 * text on screen; without it the service's is read) and saves the description when it changed.
 */
export async function removeAttachment(
  ctx: OpContext,
  taskId: string,
  attachment: Pick<Attachment, "id">,
  description?: string,
): Promise<boolean> {
  const outcome = await optimisticWrite(ctx.ports, {
    send: () => api.deleteAttachment(attachment.id),
    reconcile: async () => {
      const text = description ?? (await api.task(taskId).catch(() => null))?.description;
      if (text) {
        const cleaned = stripAttachmentImages(text, attachment.id);
        if (cleaned !== text) await optimisticTaskUpdate(ctx, taskId, { description: cleaned });
      }
      await refreshAttachments(ctx, taskId);
    },
    failureMessage: REMOVE_ATTACHMENT_FALLBACK,
  });
  return outcome.ending === "sent";
}
