// The texts of the import groups: each importer's result, failures, and the progress of a long
// import (reading files, the upload, then the service's own count).

import type {
  ImportProgress,
  MicrosoftTodoImportResult,
  NotesImportResult,
  TickTickImportResult,
  TodoistImportResult,
  WorkspaceImportResult,
} from "../../protocol";

export const workspaceResultText = (r: WorkspaceImportResult): string =>
  `Imported ${r.lists} lists, ${r.statuses} statuses, ${r.tasks} tasks.`;

export const tickTickResultText = (r: TickTickImportResult): string =>
  `Imported ${r.lists} lists, ${r.tasks} tasks (${r.completed} completed, +${r.subtasks} subtasks), ${r.statuses} board columns.`;

export const todoistResultText = (r: TodoistImportResult): string =>
  `Imported ${r.lists} lists, ${r.tasks} tasks (${r.completed} completed, +${r.subtasks} subtasks), ${r.sections} sections.`;

export const microsoftTodoResultText = (r: MicrosoftTodoImportResult): string =>
  `Imported ${r.lists} lists, ${r.tasks} tasks (${r.completed} completed, +${r.subtasks} steps).`;

export function notesResultText(r: NotesImportResult): string {
  const notes = `Imported ${r.notes} ${r.notes === 1 ? "note" : "notes"}`;
  const folders = ` across ${r.folders} ${r.folders === 1 ? "folder" : "folders"}`;
  const skipped = r.skipped > 0 ? ` (${r.skipped} files skipped).` : ".";
  return notes + folders + skipped;
}

/** "Import failed: " and the error's message, else the fallback ("invalid file(s)"). */
export function failureText(error: unknown, fallback: string): string {
  const message =
    error instanceof Error && error.message
      ? error.message
      : typeof error === "string" && error
        ? error
        : fallback;
  return `Import failed: ${message}`;
}

const count = (n: number) => n.toLocaleString("en-US");

export function readingText(done: number, total: number): string {
  return `Reading files… ${count(done)} of ${count(total)}`;
}

export function uploadText(sent: number, total: number): string {
  const percent = total > 0 ? Math.min(100, Math.floor((sent / total) * 100)) : 0;
  return percent >= 100 ? "Uploaded; the service is reading the file…" : `Uploading… ${percent}%`;
}

export function serviceText(progress: ImportProgress): string | null {
  switch (progress.phase) {
    case "checking":
      return "Checking the file…";
    case "writing":
      return progress.total > 0
        ? `Importing… ${count(progress.done)} of ${count(progress.total)}`
        : "Importing…";
    default:
      return null;
  }
}
