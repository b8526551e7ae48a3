// The vault's optimistic note changes as views call them, bound to the view's query cache.

import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import type { Note } from "../../protocol";
import { useOptimisticPorts } from "./hooks";
import { deleteNote, moveNoteFolder, moveNoteToFolder, setNoteArchived } from "./ops/notes";

export function useNoteWrites() {
  const client = useQueryClient();
  const ports = useOptimisticPorts();
  return useMemo(() => {
    const ctx = { client, ports };
    return {
      moveNoteToFolder: (noteId: string, folder: string) => moveNoteToFolder(ctx, noteId, folder),
      setNoteArchived: (note: Note, isArchived: boolean) => setNoteArchived(ctx, note, isArchived),
      deleteNote: (noteId: string) => deleteNote(ctx, noteId),
      moveNoteFolder: (from: string, to: string) => moveNoteFolder(ctx, from, to),
    };
  }, [client, ports]);
}

export type NoteWrites = ReturnType<typeof useNoteWrites>;
