// The note open in the notes page, published for the assistant.

import { useSyncExternalStore } from "react";

export interface OpenNoteRef {
  id: string;
  title: string;
}

let openNote: OpenNoteRef | null = null;
const listeners = new Set<() => void>();

/** Publishes the open note (or none); unchanged id and title change nothing and notify nobody. */
export function setOpenNote(note: OpenNoteRef | null): void {
  if (note?.id === openNote?.id && note?.title === openNote?.title) return;
  openNote = note ? { id: note.id, title: note.title } : null;
  for (const listener of [...listeners]) listener();
}

export function getOpenNote(): OpenNoteRef | null {
  return openNote;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useOpenNote(): OpenNoteRef | null {
  return useSyncExternalStore(subscribe, getOpenNote, getOpenNote);
}
