// The open note: the shared banner, title, folder, workspace and labels fields, the hint and the
// save indicator, the body editor, and the footer (word count, download, archive, delete).

import { memo, useDeferredValue, useEffect, useMemo, useState } from "react";
import { Archive, Download, RotateCcw, Trash2 } from "lucide-react";
import type { LinkRef, Note, Workspace } from "../../protocol";
import { Button } from "../../ui";
import { RichNoteEditor } from "../editor/RichNoteEditor";
import { parseLabels, savedTime, wordCount, wordCountText } from "../model/noteText";
import { noteShown } from "../probe";
import { useNoteSaver } from "./useNoteSaver";

export interface NotePaneProps {
  note: Note;
  targets: readonly LinkRef[];
  folders: readonly string[];
  labelNames: readonly string[];
  workspaces: readonly Workspace[];
  personalWorkspaceId: string | null;
  onOpenNote: (id: string) => void;
  onMoveWorkspace: (note: Note, workspaceId: string | null) => void;
  onDownload: (note: Note) => void;
  onArchive: (note: Note, archived: boolean) => void;
  onDelete: (note: Note) => void;
}

const Editor = memo(RichNoteEditor);

export function NotePane(props: NotePaneProps) {
  const { note } = props;
  const view = useNoteSaver(note);
  const { saver, fields } = view;
  useEffect(noteShown, []);
  const owner = note.access === "owner";
  const canEdit = note.access !== "read";
  const [labelsText, setLabelsText] = useState(fields.contextTags.join(", "));
  const [confirmDelete, setConfirmDelete] = useState(false);
  const [body, setBody] = useState(fields.content);

  // Labels from elsewhere replace the text only when they differ from what it says.
  useEffect(() => {
    setLabelsText((text) =>
      parseLabels(text).join("\u0000") === fields.contextTags.join("\u0000")
        ? text
        : fields.contextTags.join(", "),
    );
  }, [fields.contextTags]);
  useEffect(() => setBody(fields.content), [fields.content]);

  const shownBody = useDeferredValue(body);
  const count = useMemo(() => wordCount(shownBody), [shownBody]);
  const indicator =
    view.state === "saving"
      ? "Saving…"
      : view.savedAt
        ? `${view.state === "saved" ? "Saved" : "Last saved"} ${savedTime(view.savedAt)}`
        : "";

  const onBody = useMemo(
    () => (markdown: string) => {
      saver.edit({ content: markdown });
      setBody(markdown);
    },
    [saver],
  );
  const [title, setTitle] = useState(fields.title);
  const [folder, setFolder] = useState(fields.folder);
  useEffect(() => setTitle(fields.title), [fields.title]);
  useEffect(() => setFolder(fields.folder), [fields.folder]);

  return (
    <article className="np" aria-label={fields.title || "Untitled"}>
      {note.shared && (
        <div className="np-banner">
          Shared by {note.sharedBy} · {canEdit ? "You can edit" : "View only"}
        </div>
      )}
      <header className="np-head">
        <input
          className="np-title"
          aria-label="Title"
          placeholder="Untitled"
          disabled={!canEdit}
          value={title}
          onChange={(event) => {
            setTitle(event.target.value);
            saver.edit({ title: event.target.value });
          }}
        />
        <div className="np-fields">
          {owner && (
            <>
              <input
                className="nv-input np-folder"
                aria-label="Folder"
                placeholder="Folder (optional)"
                list="np-folders"
                value={folder}
                onChange={(event) => {
                  setFolder(event.target.value);
                  saver.edit({
                    folder: event.target.value
                      .split("/")
                      .map((s) => s.trim())
                      .filter(Boolean)
                      .join("/"),
                  });
                }}
              />
              <datalist id="np-folders">
                {props.folders.map((path) => (
                  <option key={path} value={path} />
                ))}
              </datalist>
            </>
          )}
          {owner && props.workspaces.length > 0 && (
            <select
              className="nv-input np-workspace"
              aria-label="Workspace"
              value={note.workspaceId ?? props.personalWorkspaceId ?? ""}
              onChange={(event) => {
                const id = event.target.value;
                props.onMoveWorkspace(note, id === props.personalWorkspaceId ? null : id);
              }}
            >
              {props.workspaces.map((w) => (
                <option key={w.id} value={w.id}>
                  {w.name}
                </option>
              ))}
            </select>
          )}
          <input
            className="nv-input np-labels"
            aria-label="Labels"
            placeholder="Labels (comma-separated)"
            list="np-labels"
            disabled={!canEdit}
            value={labelsText}
            onChange={(event) => {
              setLabelsText(event.target.value);
              saver.edit({ contextTags: parseLabels(event.target.value) });
            }}
          />
          <datalist id="np-labels">
            {props.labelNames.map((name) => (
              <option key={name} value={name} />
            ))}
          </datalist>
        </div>
        <div className="np-hint">
          <span>Write normally — Markdown formats as you type</span>
          <span className="np-saved" role="status">
            {indicator}
          </span>
        </div>
      </header>
      <Editor
        initialMarkdown={note.content}
        targets={props.targets}
        onOpenNote={props.onOpenNote}
        editable={canEdit}
        externalBody={fields.content}
        externalVersion={view.externalVersion}
        onChange={onBody}
      />
      <footer className="np-foot">
        {count.words > 0 && (
          <span className="np-count">{wordCountText(count.words, count.minutes)}</span>
        )}
        <Button size="sm" variant="ghost" icon={Download} onClick={() => props.onDownload(note)}>
          Download .md
        </Button>
        {owner && (
          <Button
            size="sm"
            variant="ghost"
            icon={note.isArchived ? RotateCcw : Archive}
            onClick={() => {
              void saver.flush();
              props.onArchive(note, !note.isArchived);
            }}
          >
            {note.isArchived ? "Restore" : "Archive"}
          </Button>
        )}
        <span className="np-spacer" />
        {owner &&
          (confirmDelete ? (
            <span className="np-confirm">
              Delete this note?
              <Button size="sm" variant="ghost" onClick={() => setConfirmDelete(false)}>
                Cancel
              </Button>
              <Button size="sm" variant="danger" onClick={() => props.onDelete(note)}>
                Delete
              </Button>
            </span>
          ) : (
            <Button size="sm" variant="ghost" icon={Trash2} onClick={() => setConfirmDelete(true)}>
              Delete
            </Button>
          ))}
      </footer>
    </article>
  );
}
