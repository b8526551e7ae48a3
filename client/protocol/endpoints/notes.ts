// Notes: the vault's reads, the writes (the outbox replays some) and the exports.

import { qs, request } from "../request";
import { requestDownload } from "../download";
import type { Note, Ok } from "../records";
import { seg } from "./path";

/** Which notes a vault read asks for; absent or empty parameters are left out. */
export interface NotesQuery {
  folder?: string;
  label?: string;
  q?: string;
  archived?: boolean;
}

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
  notes: <T = unknown>(query: NotesQuery = {}) =>
    request<T>(
      "GET",
      `/notes${qs({ folder: query.folder, label: query.label, q: query.q, archived: query.archived })}`,
    ),
  note: <T = unknown>(id: string) => request<T>("GET", `/notes/${seg(id)}`),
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
