// The vault sidebar: search, the "New" menu and the new-folder composer, the empty-notes chip,
// the label filter, the notes (top level first, then the folder tree; "Move to top level" while a
// drag runs) and the archived bin.

import {
  DndContext,
  PointerSensor,
  useDroppable,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragStartEvent,
} from "@dnd-kit/core";
import { ChevronDown, ChevronRight, Plus, X } from "lucide-react";
import { useDeferredValue, useMemo, useState } from "react";
import type { NoteSummary } from "../../protocol";
import { Button, Menu } from "../../ui";
import { buildFolderTree, folderDropTarget, isBlank, labelsOf } from "../model/vault";
import { ArchivedBin } from "./ArchivedBin";
import { FolderNode, type FolderActions } from "./FolderNode";
import { NoteRow } from "./NoteRow";
import { accepts, deepestZone, zoneId, type Dragged, type ZoneData } from "./vaultDrag";

export interface VaultSidebarProps {
  active: readonly NoteSummary[] | undefined;
  visible: readonly NoteSummary[];
  archived: readonly NoteSummary[];
  allFolders: readonly string[];
  openId: string | null;
  search: string;
  onSearch: (text: string) => void;
  emptyOnly: boolean;
  onEmptyOnly: (on: boolean) => void;
  label: string | null;
  onLabel: (label: string | null) => void;
  onOpen: (id: string) => void;
  onNewNote: (folder?: string) => void;
  onMoveNote: (noteId: string, folder: string) => void;
  onMoveFolder: (from: string, to: string) => void;
  folderActions: FolderActions;
  onRestoreNote: (id: string) => void;
  onRestoreFolder: (path: string) => void;
  onDeleteArchivedFolder: (path: string) => void;
}

const NOT_YET: readonly NoteSummary[] = [];

function TopLevelStrip({ dragged }: { dragged: Dragged | null }) {
  const data: ZoneData = { path: "", depth: 0 };
  const { setNodeRef, isOver } = useDroppable({ id: zoneId(""), data });
  return (
    <div
      ref={setNodeRef}
      className="nv-toplevel"
      data-over={(isOver && accepts(dragged, "")) || undefined}
    >
      Move to top level
    </div>
  );
}

export function VaultSidebar(props: VaultSidebarProps) {
  const { active, visible, archived, openId, onOpen } = props;
  const [composer, setComposer] = useState<string | null>(null);
  const [labelsOpen, setLabelsOpen] = useState(false);
  const [dragged, setDragged] = useState<Dragged | null>(null);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }));
  // The rows follow the list a moment later, so a large vault never holds up the open note.
  const shown = useDeferredValue(visible, NOT_YET);
  const tree = useMemo(() => buildFolderTree(shown), [shown]);
  const labels = useMemo(() => labelsOf(active ?? []), [active]);
  const blankCount = useMemo(() => (active ?? []).filter(isBlank).length, [active]);

  const onDragStart = (event: DragStartEvent) => setDragged(event.active.data.current as Dragged);
  const onDragEnd = (event: DragEndEvent) => {
    const what = event.active.data.current as Dragged | undefined;
    const zone = event.over?.data.current as ZoneData | undefined;
    setDragged(null);
    if (!what || !zone) return;
    if (what.kind === "note") {
      if (what.folder !== zone.path) props.onMoveNote(what.id, zone.path);
    } else {
      const next = folderDropTarget(what.path, zone.path);
      if (next !== null) props.onMoveFolder(what.path, next);
    }
  };

  const createFolder = () => {
    const name = (composer ?? "").trim();
    if (name === "") return;
    setComposer(null);
    props.onNewNote(name);
  };

  return (
    <aside className="nv" aria-label="Notes">
      <div className="nv-top">
        <input
          className="nv-input nv-search"
          type="search"
          placeholder="Search notes…"
          aria-label="Search notes"
          value={props.search}
          onChange={(event) => props.onSearch(event.target.value)}
        />
        <Menu
          label="Create new"
          trigger={(triggerProps) => (
            <Button {...triggerProps} size="sm" icon={Plus} aria-label="Create new">
              New
            </Button>
          )}
          items={[
            { label: "New note", onSelect: () => props.onNewNote() },
            { label: "New folder", onSelect: () => setComposer("") },
          ]}
        />
      </div>
      {composer !== null && (
        <form
          className="nv-composer"
          onSubmit={(event) => {
            event.preventDefault();
            createFolder();
          }}
        >
          <input
            className="nv-input"
            placeholder="Folder name…"
            aria-label="Folder name…"
            autoFocus
            value={composer}
            onChange={(event) => setComposer(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Escape") setComposer(null);
            }}
          />
          <Button size="sm" variant="primary" type="submit" disabled={composer.trim() === ""}>
            Create
          </Button>
          <Button size="sm" variant="ghost" onClick={() => setComposer(null)}>
            Cancel
          </Button>
        </form>
      )}
      {(props.emptyOnly || blankCount > 0) && (
        <button
          type="button"
          className="nv-chip nv-chip--toggle"
          aria-pressed={props.emptyOnly}
          title={props.emptyOnly ? "Show all notes" : "Show only empty notes"}
          onClick={() => props.onEmptyOnly(!props.emptyOnly)}
        >
          {blankCount} empty
        </button>
      )}
      {labels.length > 0 && (
        <div className="nv-labels">
          <button
            type="button"
            className="nv-section-head"
            aria-expanded={labelsOpen}
            title={labelsOpen ? "Hide labels" : "Filter by label"}
            onClick={() => setLabelsOpen(!labelsOpen)}
          >
            {labelsOpen ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
            <span>Labels</span>
            <span className="nv-count">{labels.length}</span>
          </button>
          <div className="nv-label-chips">
            {props.label !== null && (
              <button
                type="button"
                className="nv-chip nv-chip--on"
                title="Clear label filter"
                onClick={() => props.onLabel(null)}
              >
                {props.label} <X size={12} aria-hidden />
              </button>
            )}
            {labelsOpen &&
              labels
                .filter((l) => l !== props.label)
                .map((l) => (
                  <button
                    key={l}
                    type="button"
                    className="nv-chip"
                    title={`Filter by ${l}`}
                    onClick={() => props.onLabel(l)}
                  >
                    {l}
                  </button>
                ))}
          </div>
        </div>
      )}
      <div className="nv-list">
        {active === undefined || (shown === NOT_YET && visible.length > 0) ? (
          <div className="nv-placeholder" aria-busy="true" />
        ) : visible.length === 0 ? (
          active.length > 0 ? (
            <div className="nv-empty">
              <strong>No notes match</strong>
              <span>Try a different search, or clear your filters.</span>
            </div>
          ) : (
            <div className="nv-empty">
              <strong>Start your first note</strong>
              <span>Capture an idea, a meeting, or a bit of research — everything's Markdown.</span>
              <Button size="sm" variant="primary" icon={Plus} onClick={() => props.onNewNote()}>
                New note
              </Button>
            </div>
          )
        ) : (
          <DndContext
            sensors={sensors}
            collisionDetection={deepestZone}
            onDragStart={onDragStart}
            onDragEnd={onDragEnd}
            onDragCancel={() => setDragged(null)}
          >
            {dragged !== null && <TopLevelStrip dragged={dragged} />}
            {tree.root.map((note) => (
              <NoteRow key={note.id} note={note} open={note.id === openId} onOpen={onOpen} />
            ))}
            {tree.folders.map((node) => (
              <FolderNode
                key={node.path}
                node={node}
                depth={0}
                openId={openId}
                onOpen={onOpen}
                allFolders={props.allFolders}
                actions={props.folderActions}
                dragged={dragged}
              />
            ))}
          </DndContext>
        )}
      </div>
      <ArchivedBin
        notes={archived}
        openId={openId}
        onOpen={onOpen}
        onRestore={props.onRestoreNote}
        onRestoreFolder={props.onRestoreFolder}
        onDeleteFolder={props.onDeleteArchivedFolder}
      />
    </aside>
  );
}
