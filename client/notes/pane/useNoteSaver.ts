// The note pane's autosave and two-device merge (NoteSaver) bound to the query cache, the toasts
// and the editor: what the pane shows follows the saver's draft.

import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { api, type Note } from "../../protocol";
import { qk } from "../../data";
import { toast } from "../../services/toasts";
import type { NoteFields } from "../model/merge3";
import { conflictCopyTitle } from "../model/noteText";
import { NoteSaver, type SaveState } from "./noteSaver";

export interface NoteSaverView {
  saver: NoteSaver;
  /** Title, folder and labels as shown (the body lives in the editor). */
  fields: NoteFields;
  state: SaveState;
  savedAt: string | null;
  /** Bumped when the body changed from outside; the editor loads `fields.content` then. */
  externalVersion: number;
}

export function useNoteSaver(note: Note): NoteSaverView {
  const client = useQueryClient();
  const [fields, setFields] = useState<NoteFields>(() => ({
    title: note.title,
    folder: note.folder,
    content: note.content,
    contextTags: note.contextTags,
  }));
  const [state, setState] = useState<SaveState>("idle");
  const [savedAt, setSavedAt] = useState<string | null>(note.updatedAt);
  const [externalVersion, setExternalVersion] = useState(0);
  const saverRef = useRef<NoteSaver | null>(null);
  if (saverRef.current === null) {
    saverRef.current = new NoteSaver(note, {
      save: (id, body) => api.updateNote(id, { ...body }),
      fileConflictCopy: async (other) => {
        const title = conflictCopyTitle(other.title, new Date());
        await api.createNote({
          title,
          content: other.content,
          folder: other.folder,
          contextTags: other.contextTags,
          workspaceId: other.workspaceId,
        });
        return title;
      },
      stored: (stored) => {
        const before = client.getQueryData<Note>(qk.note(stored.id));
        client.setQueryData(qk.note(stored.id), stored);
        // A new title rewrites the links to it in other notes: their copies are stale.
        if (before && before.title !== stored.title) {
          void client.invalidateQueries({
            queryKey: ["note"],
            predicate: (query) => query.queryKey[1] !== stored.id,
          });
        }
        void client.invalidateQueries({ queryKey: ["notes"] });
        void client.invalidateQueries({ queryKey: ["labels"] });
      },
      replaced: (next) => {
        setFields((shown) => {
          if (shown.content !== next.content) setExternalVersion((v) => v + 1);
          return next;
        });
      },
      conflict: (title) =>
        toast.info(`Edited on another device too: their version is saved as “${title}”`),
      state: (next, at) => {
        setState(next);
        if (at) setSavedAt(at);
      },
      setTimer: (run, ms) => {
        const timer = setTimeout(run, ms);
        return () => clearTimeout(timer);
      },
    });
  }
  const saver = saverRef.current;

  // A newer version read from the service (another device, a folder operation).
  useEffect(() => saver.arrive(note), [saver, note]);

  // Closing the pane sends what is pending.
  useEffect(() => () => void saver.close(), [saver]);

  return { saver, fields, state, savedAt, externalVersion };
}
