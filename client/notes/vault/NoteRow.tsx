// One note of the vault: title, excerpt and up to three labels; draggable onto a folder.

import { useDraggable } from "@dnd-kit/core";
import { memo } from "react";
import type { NoteSummary } from "../../protocol";
import type { Dragged } from "./vaultDrag";

export const NoteRow = memo(function NoteRow({
  note,
  open,
  onOpen,
  draggable = true,
}: {
  note: NoteSummary;
  open: boolean;
  onOpen: (id: string) => void;
  draggable?: boolean;
}) {
  const data: Dragged = { kind: "note", id: note.id, folder: note.folder };
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({
    id: `note:${note.id}`,
    data,
    disabled: !draggable,
  });
  const shown = note.contextTags.slice(0, 3);
  const rest = note.contextTags.slice(3);
  return (
    <button
      ref={setNodeRef}
      type="button"
      className="nv-note"
      data-open={open || undefined}
      data-dragging={isDragging || undefined}
      aria-current={open ? "true" : undefined}
      onClick={() => onOpen(note.id)}
      {...attributes}
      {...listeners}
      role="button"
    >
      <span className="nv-note-title">{note.title || "Untitled"}</span>
      <span className="nv-note-excerpt">{note.excerpt || "Empty note"}</span>
      {note.contextTags.length > 0 && (
        <span className="nv-note-labels">
          {shown.map((tag) => (
            <span key={tag} className="nv-chip">
              {tag}
            </span>
          ))}
          {rest.length > 0 && (
            <span className="nv-chip" title={rest.join(", ")}>
              +{rest.length}
            </span>
          )}
        </span>
      )}
    </button>
  );
});
