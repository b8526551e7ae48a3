// Notes linked to the task: each opens the notes page on it and can be unlinked; "+" opens a
// search (recent notes while empty) whose pick links the note. Nothing changes before the
// service answers.

import { useQuery } from "@tanstack/react-query";
import { Link2Off, NotebookText, Plus } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";
import { queries } from "../../data";
import { useTaskDetailWrites } from "../../data/taskDetails";
import { api, type LinkedNote } from "../../protocol";
import { IconButton } from "../../ui";
import { SearchPicker } from "./SearchPicker";
import { Section } from "./Section";

export const NO_NOTES_YET = "No linked notes yet \u2014 link one below.";
const NO_NOTES: LinkedNote[] = [];
const noteTitle = (note: LinkedNote) => note.title || "Untitled";

export function NotesSection({ taskId }: { taskId: string }) {
  const notes = useQuery(queries.taskNotes(taskId)).data ?? NO_NOTES;
  const writes = useTaskDetailWrites();
  const [searching, setSearching] = useState(false);
  return (
    <Section title="Notes" icon={NotebookText} count={notes.length}>
      {notes.length === 0 ? (
        <p className="te-empty">{NO_NOTES_YET}</p>
      ) : (
        <ul className="te-rows">
          {notes.map((note) => (
            <li key={note.id} className="te-row">
              <Link className="te-row__title" to={`/notes?note=${encodeURIComponent(note.id)}`}>
                {noteTitle(note)}
              </Link>
              <IconButton
                label="Unlink note"
                icon={Link2Off}
                size="sm"
                onClick={() => void writes.unlinkNote(taskId, note.id)}
              />
            </li>
          ))}
        </ul>
      )}
      {searching ? (
        <SearchPicker<LinkedNote>
          placeholder="Search notes to link…"
          label="Search notes to link"
          search={(q) => api.searchTaskNotes(taskId, q)}
          searchEmpty
          autoFocus
          itemKey={(n) => n.id}
          itemText={noteTitle}
          onPick={(note) => {
            setSearching(false);
            void writes.linkNote(taskId, note.id);
          }}
          onLeave={() => setSearching(false)}
        />
      ) : (
        <IconButton label="Link a note" icon={Plus} size="sm" onClick={() => setSearching(true)} />
      )}
    </Section>
  );
}
