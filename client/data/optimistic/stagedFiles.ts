// Uploading the files staged in a composer to the task the composer just created.
//
// How a staged file becomes an upload (thumbnails, dimensions, which files are allowed) can be
// installed with `setStagedFileUploader`. Without one, each file is sent as it is — its bytes as a
// data URL, its type and its name — one after another, through the service's attachment upload.

import { api, type UploadAttachmentInput } from "../../protocol";

/** A file staged in a composer before its task exists. */
export type StagedFile = File;

/** Attaches the files to the task one after another; rejects on the first failure. */
export type StagedFileUploader = (taskId: string, files: readonly StagedFile[]) => Promise<void>;

/** The whole file as a data URL. */
export function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error("Couldn't read the file."));
    reader.readAsDataURL(file);
  });
}

/** The upload body of a file without a preview: the whole file as a data URL. */
export async function plainUploadBody(file: StagedFile): Promise<UploadAttachmentInput> {
  return {
    mimeType: file.type || "application/octet-stream",
    dataBase64: await readAsDataUrl(file),
    ...(file.name ? { filename: file.name } : {}),
  };
}

export const uploadFilesAsTheyAre: StagedFileUploader = async (taskId, files) => {
  for (const file of files) await api.uploadAttachment(taskId, await plainUploadBody(file));
};

let uploader: StagedFileUploader = uploadFilesAsTheyAre;

/** Installs an uploader; undefined goes back to the plain one. */
export function setStagedFileUploader(next: StagedFileUploader | undefined): void {
  uploader = next ?? uploadFilesAsTheyAre;
}

export function attachStagedFiles(taskId: string, files: readonly StagedFile[]): Promise<void> {
  return uploader(taskId, files);
}
