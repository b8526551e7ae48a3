// Notes: the changes the outbox replays (reads go through the query catalogue).

import { request } from "../request";
import type { Ok } from "../records";
import { seg } from "./path";

/** The note fields a change may carry; the service keeps the rest. */
export type NoteChanges = Record<string, unknown>;

export const noteEndpoints = {
  updateNote: (id: string, changes: NoteChanges) =>
    request<unknown>("PATCH", `/notes/${seg(id)}`, changes),
  deleteNote: (id: string) => request<Ok>("DELETE", `/notes/${seg(id)}`),
};
