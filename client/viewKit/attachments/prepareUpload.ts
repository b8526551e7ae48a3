// A file on its way to a task: its bytes as a data URL, its declared type and name, and for
// images the preview and the image's own size. Uploads go one file at a time.

import { readAsDataUrl } from "../../data/optimistic";
import { api, type UploadAttachmentInput } from "../../protocol";
import { declaredType, isAllowedAttachment } from "./attachmentFiles";
import { makeThumbnail } from "./thumbnail";

/** The upload body of one file. */
export async function prepareImageUpload(file: File): Promise<UploadAttachmentInput> {
  const mimeType = declaredType(file);
  const dataBase64 = await readAsDataUrl(file);
  const preview = await makeThumbnail(dataBase64, mimeType);
  return {
    ...(file.name ? { filename: file.name } : {}),
    mimeType,
    dataBase64,
    ...preview,
  };
}

/** Uploads the allowed files to the task one after another; rejects on the first failure. */
export async function attachFilesToTask(taskId: string, files: readonly File[]): Promise<void> {
  for (const file of files) {
    if (!isAllowedAttachment(file)) continue;
    await api.uploadAttachment(taskId, await prepareImageUpload(file));
  }
}
