// Notes: the writes and the exports (reads go through the query catalogue).

import { request } from "../request";
import { requestDownload } from "../download";
import type { Note, Ok } from "../records";
import { seg } from "./path";

/** The note fields a change may carry; the service keeps the rest. */
export type NoteChanges = Record<string, unknown>;

export interface CreateNoteInput {
  title: string;
  content: string;
  folder?: string;
  workspaceId?: string | null;
  contextTags?: string[];
}

/** What a folder operation answers: how many notes it changed. */
export interface FolderOpResult {
  ok: boolean;
  count: number;
}

/** The error code of a save refused because the note changed since its base version. */
export const NOTE_CONFLICT = "NOTE_CONFLICT";

export const noteEndpoints = {
  createNote: (input: CreateNoteInput) => request<Note>("POST", "/notes", input),
  updateNote: (id: string, changes: NoteChanges) =>
    request<Note>("PATCH", `/notes/${seg(id)}`, changes),
  deleteNote: (id: string) => request<Ok>("DELETE", `/notes/${seg(id)}`),
  moveNoteToWorkspace: (id: string, workspaceId: string | null) =>
    request<Note>("POST", `/notes/${seg(id)}/workspace`, { workspaceId }),
  renameNoteFolder: (from: string, to: string) =>
    request<FolderOpResult>("POST", "/notes/folders/rename", { from, to }),
  archiveNoteFolder: (folder: string, isArchived: boolean) =>
    request<FolderOpResult>("POST", "/notes/folders/archive", { folder, isArchived }),
  /** `onlyArchived`: only the folder's archived notes (the archive's delete). */
  deleteNoteFolder: (folder: string, deleteNotes: boolean, onlyArchived?: boolean) =>
    request<FolderOpResult>("POST", "/notes/folders/delete", {
      folder,
      deleteNotes,
      onlyArchived,
    }),
  /** The exports as files carried in JSON (the desktop transport carries text only). */
  exportNote: (id: string) => requestDownload(`/notes/${seg(id)}/export.md`),
  exportAllNotes: () => requestDownload("/notes/export.zip"),
};
