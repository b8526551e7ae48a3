// The note changes the vault shows at once: a move to another folder, archive and restore, delete,
// and a folder dragged into another. The first three wait in the outbox while offline; the folder
// move is sent directly. Each ends by refetching the notes lists.

import type { QueryClient } from "@tanstack/react-query";
import { api, type Note, type NoteSummary } from "../../../protocol";
import { qk } from "../../query/keys";
import { optimisticWrite, type Restore, type WriteOutcome } from "../optimisticWrite";
import type { OpContext } from "../ports";

const ACTIVE = qk.notes();
const ARCHIVED = qk.notes({ archived: true });

/** Rewrites the cached vault lists (active and archive); answers how to put them back. */
function editLists(
  client: QueryClient,
  edit: (rows: NoteSummary[], archived: boolean) => NoteSummary[],
): Restore {
  const saved: [readonly unknown[], NoteSummary[] | undefined][] = [];
  for (const [key, archived] of [
    [ACTIVE, false],
    [ARCHIVED, true],
  ] as const) {
    const rows = client.getQueryData<NoteSummary[]>(key);
    saved.push([key, rows]);
    if (rows) client.setQueryData(key, edit(rows, archived));
  }
  return () => {
    for (const [key, rows] of saved) client.setQueryData(key, rows);
  };
}

function editNote(client: QueryClient, noteId: string, patch: Partial<Note>): Restore {
  const before = client.getQueryData<Note>(qk.note(noteId));
  if (before) client.setQueryData(qk.note(noteId), { ...before, ...patch });
  return () => client.setQueryData(qk.note(noteId), before);
}

function refetchNotes(client: QueryClient, noteId?: string): Promise<unknown> {
  return Promise.all([
    client.invalidateQueries({ queryKey: ["notes"] }),
    client.invalidateQueries({ queryKey: ["labels"] }),
    noteId ? client.invalidateQueries({ queryKey: qk.note(noteId) }) : undefined,
  ]).catch(() => {});
}

/** Files the note under `folder` ("" = top level). */
export function moveNoteToFolder(
  { client, ports }: OpContext,
  noteId: string,
  folder: string,
): Promise<WriteOutcome<Note>> {
  return optimisticWrite(ports, {
    apply: () => {
      const lists = editLists(client, (rows) =>
        rows.map((r) => (r.id === noteId ? { ...r, folder } : r)),
      );
      const note = editNote(client, noteId, { folder });
      return () => {
        lists();
        note();
      };
    },
    send: () => api.updateNote(noteId, { folder }),
    queue: { kind: "updateNote", noteId, patch: { folder } },
    reconcile: () => refetchNotes(client, noteId),
    afterFailure: () => refetchNotes(client, noteId),
  });
}

/** Archives or restores one note; the answer is the note as the service has it. */
export function setNoteArchived(
  { client, ports }: OpContext,
  note: Note,
  isArchived: boolean,
): Promise<WriteOutcome<Note>> {
  return optimisticWrite(ports, {
    apply: () => {
      const summary = (rows: NoteSummary[]) => rows.find((r) => r.id === note.id);
      const moved =
        summary(client.getQueryData<NoteSummary[]>(isArchived ? ACTIVE : ARCHIVED) ?? []) ?? null;
      const lists = editLists(client, (rows, archived) => {
        const rest = rows.filter((r) => r.id !== note.id);
        return archived === isArchived && moved ? [moved, ...rest] : rest;
      });
      const cached = editNote(client, note.id, { isArchived });
      return () => {
        lists();
        cached();
      };
    },
    send: () => api.updateNote(note.id, { isArchived }),
    queue: { kind: "updateNote", noteId: note.id, patch: { isArchived } },
    reconcile: () => refetchNotes(client, note.id),
    afterFailure: () => refetchNotes(client, note.id),
  });
}

/** Deletes the note (asked beforehand by the page). */
export function deleteNote({ client, ports }: OpContext, noteId: string) {
  return optimisticWrite(ports, {
    apply: () => editLists(client, (rows) => rows.filter((r) => r.id !== noteId)),
    send: () => api.deleteNote(noteId),
    queue: { kind: "deleteNote", noteId },
    keep: () => client.removeQueries({ queryKey: qk.note(noteId), exact: true }),
    reconcile: () => refetchNotes(client),
    afterFailure: () => refetchNotes(client),
  });
}

/** Where a note in `folder` goes when the folder `from` becomes `to` ("" = top level). */
export function rebaseFolder(folder: string, from: string, to: string): string {
  if (folder !== from && !folder.startsWith(`${from}/`)) return folder;
  const rest = folder.slice(from.length);
  return to === "" ? rest.replace(/^\//, "") : to + rest;
}

/** Moves the folder `from` (and everything under it) to the path `to`. */
export function moveNoteFolder({ client, ports }: OpContext, from: string, to: string) {
  return optimisticWrite(ports, {
    apply: () =>
      editLists(client, (rows) =>
        rows.map((r) => ({ ...r, folder: rebaseFolder(r.folder, from, to) })),
      ),
    send: () => api.renameNoteFolder(from, to),
    reconcile: () => refetchNotes(client),
    afterFailure: () => refetchNotes(client),
  });
}
