// The archived notes, grouped by folder (the top level first), collapsed by default. A named
// group can be restored or deleted for good; each note opens in the pane or is restored.

import { ChevronDown, ChevronRight, MoreVertical, RotateCcw } from "lucide-react";
import { useState } from "react";
import type { NoteSummary } from "../../protocol";
import { IconButton, Menu } from "../../ui";
import { compareNames } from "../model/vault";

interface Props {
  notes: readonly NoteSummary[];
  openId: string | null;
  onOpen: (id: string) => void;
  onRestore: (id: string) => void;
  onRestoreFolder: (path: string) => void;
  onDeleteFolder: (path: string) => void;
}

export function ArchivedBin({
  notes,
  openId,
  onOpen,
  onRestore,
  onRestoreFolder,
  onDeleteFolder,
}: Props) {
  const [open, setOpen] = useState(false);
  if (notes.length === 0) return null;
  const groups = new Map<string, NoteSummary[]>();
  for (const note of notes) groups.set(note.folder, [...(groups.get(note.folder) ?? []), note]);
  const paths = [...groups.keys()].sort(compareNames);
  return (
    <section className="nv-bin" aria-label="Archived">
      <button
        type="button"
        className="nv-section-head"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        {open ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
        <span>Archived</span>
        <span className="nv-count">{notes.length}</span>
      </button>
      {open &&
        paths.map((path) => (
          <div key={path || "(root)"} className="nv-bin-group">
            {path !== "" && (
              <div className="nv-folder-head">
                <span className="nv-folder-name">{path}</span>
                <span className="nv-count">{groups.get(path)?.length}</span>
                <Menu
                  label={`Archived folder ${path}`}
                  trigger={(props) => (
                    <IconButton
                      {...props}
                      label="Archived folder actions"
                      icon={MoreVertical}
                      size="sm"
                    />
                  )}
                  items={[
                    { label: "Restore folder", onSelect: () => onRestoreFolder(path) },
                    {
                      label: "Delete permanently",
                      danger: true,
                      onSelect: () => onDeleteFolder(path),
                    },
                  ]}
                />
              </div>
            )}
            {groups.get(path)?.map((note) => (
              <div
                key={note.id}
                className="nv-bin-note"
                data-open={note.id === openId || undefined}
              >
                <button
                  type="button"
                  className="nv-note nv-note--plain"
                  onClick={() => onOpen(note.id)}
                >
                  <span className="nv-note-title">{note.title || "Untitled"}</span>
                  <span className="nv-note-excerpt">{note.excerpt || "Empty note"}</span>
                </button>
                <IconButton
                  label="Restore note"
                  icon={RotateCcw}
                  size="sm"
                  onClick={() => onRestore(note.id)}
                />
              </div>
            ))}
          </div>
        ))}
    </section>
  );
}
