// Taking data out and bringing it in: the workspace and account exports (downloads), the
// re-import of a workspace export, the importers of other applications' files, and the progress
// of a named import.

import { requestDownload } from "../download";
import { request, type RequestOptions } from "../request";
import type {
  ImportProgress,
  MicrosoftTodoImportResult,
  NotesImportResult,
  TickTickImportResult,
  TodoistImportResult,
  UnzippedFile,
  WorkspaceImportResult,
} from "../records";
import { seg } from "./path";

export type NoteSource = "obsidian" | "apple" | "onenote";

/** How a long import is followed: its id (for `importProgress`) and the upload's progress. */
export interface ImportTracking {
  importId?: string;
  onUploadProgress?: (sent: number, total: number) => void;
}

function tracked(tracking: ImportTracking = {}): RequestOptions {
  return {
    headers: tracking.importId ? { "x-import-id": tracking.importId } : undefined,
    onUploadProgress: tracking.onUploadProgress,
  };
}

export const transferEndpoints = {
  exportWorkspace: () => requestDownload("/export.json"),
  exportAccount: () => requestDownload("/account-export.json"),
  importWorkspace: (data: unknown, mode: "merge" | "replace", tracking?: ImportTracking) =>
    request<WorkspaceImportResult>("POST", "/import.json", { data, mode }, tracked(tracking)),
  importTickTick: (data: unknown, wipe: boolean, tracking?: ImportTracking) =>
    request<TickTickImportResult>(
      "POST",
      "/import/ticktick",
      { data, wipe, includeClosed: true },
      tracked(tracking),
    ),
  importTodoist: (data: unknown, wipe: boolean, tracking?: ImportTracking) =>
    request<TodoistImportResult>(
      "POST",
      "/import/todoist",
      { data, wipe, includeArchived: true },
      tracked(tracking),
    ),
  importMicrosoftTodo: (data: unknown, wipe: boolean, tracking?: ImportTracking) =>
    request<MicrosoftTodoImportResult>(
      "POST",
      "/import/microsoft-todo",
      { data, wipe },
      tracked(tracking),
    ),
  importNotes: (
    source: NoteSource,
    files: UnzippedFile[],
    wipe: boolean,
    tracking?: ImportTracking,
  ) =>
    request<NotesImportResult>("POST", "/import/notes", { source, files, wipe }, tracked(tracking)),
  importProgress: (importId: string) =>
    request<ImportProgress>("GET", `/imports/${seg(importId)}/progress`),
  /** Deletes the account; `password` only for an account that has one. */
  deleteAccount: (password?: string) =>
    request<{ ok: true }>("POST", "/auth/delete-account", password ? { password } : {}),
};
