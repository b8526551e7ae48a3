// Notes: the vault's reads and the changes the outbox replays. The note records belong to the
// notes module, which names them through the reads' type parameter.

import { qs, request } from "../request";
import type { Ok } from "../records";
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

export const noteEndpoints = {
  notes: <T = unknown>(query: NotesQuery = {}) =>
    request<T>(
      "GET",
      `/notes${qs({ folder: query.folder, label: query.label, q: query.q, archived: query.archived })}`,
    ),
  note: <T = unknown>(id: string) => request<T>("GET", `/notes/${seg(id)}`),
  updateNote: (id: string, changes: NoteChanges) =>
    request<unknown>("PATCH", `/notes/${seg(id)}`, changes),
  deleteNote: (id: string) => request<Ok>("DELETE", `/notes/${seg(id)}`),
};
