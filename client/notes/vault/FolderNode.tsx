// One folder of the vault tree: a header (caret, glyph, name, count) that toggles it, its menu
// (rename, move, archive, delete), its notes and sub-folders. Its box is a drop zone.

import { useDraggable, useDroppable } from "@dnd-kit/core";
import { Check, ChevronDown, ChevronRight, Folder, MoreVertical, X } from "lucide-react";
import { useState } from "react";
import { IconButton, Menu } from "../../ui";
import { moveChoices, parentOf, type FolderNode as Node } from "../model/vault";
import { setNoteFolderCollapsed, useNoteFolderCollapsed } from "../model/folderCollapse";
import { NoteRow } from "./NoteRow";
import { accepts, zoneId, type Dragged, type ZoneData } from "./vaultDrag";

export interface FolderActions {
  rename(from: string, to: string): void;
  move(from: string, toParent: string): void;
  archive(path: string): void;
  remove(path: string): void;
}

interface Props {
  node: Node;
  depth: number;
  openId: string | null;
  onOpen: (id: string) => void;
  allFolders: readonly string[];
  actions: FolderActions;
  dragged: Dragged | null;
}

export function FolderNode({ node, depth, openId, onOpen, allFolders, actions, dragged }: Props) {
  const collapsed = useNoteFolderCollapsed(node.path);
  const [mode, setMode] = useState<"none" | "rename" | "move" | "delete">("none");
  const [name, setName] = useState(node.name);
  const zone: ZoneData = { path: node.path, depth: depth + 1 };
  const { setNodeRef: setZone, isOver } = useDroppable({ id: zoneId(node.path), data: zone });
  const drag: Dragged = { kind: "folder", path: node.path };
  const header = useDraggable({ id: `folder:${node.path}`, data: drag });

  const submitRename = () => {
    const next = name.trim();
    setMode("none");
    if (next === "" || next === node.name) return;
    const parent = parentOf(node.path);
    actions.rename(node.path, parent === "" ? next : `${parent}/${next}`);
  };

  return (
    <div
      ref={setZone}
      className="nv-folder"
      data-over={(isOver && accepts(dragged, node.path)) || undefined}
      data-dragging={header.isDragging || undefined}
    >
      <div className="nv-folder-head" style={{ paddingLeft: depth * 12 }}>
        {mode === "rename" ? (
          <form
            className="nv-inline"
            onSubmit={(event) => {
              event.preventDefault();
              submitRename();
            }}
          >
            <input
              className="nv-input"
              aria-label="Folder name"
              value={name}
              autoFocus
              onChange={(event) => setName(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === "Escape") setMode("none");
              }}
            />
            <IconButton label="Save folder name" icon={Check} size="sm" type="submit" />
            <IconButton label="Cancel" icon={X} size="sm" onClick={() => setMode("none")} />
          </form>
        ) : (
          <button
            ref={header.setNodeRef}
            type="button"
            className="nv-folder-toggle"
            title={collapsed ? "Expand folder" : "Collapse folder"}
            aria-expanded={!collapsed}
            onClick={() => setNoteFolderCollapsed(node.path, !collapsed)}
            {...header.attributes}
            {...header.listeners}
          >
            {collapsed ? <ChevronRight size={14} /> : <ChevronDown size={14} />}
            <Folder size={14} aria-hidden />
            <span className="nv-folder-name">{node.name}</span>
            <span className="nv-count">{node.count}</span>
          </button>
        )}
        {mode === "delete" ? (
          <span className="nv-inline">
            <button type="button" className="nv-link" onClick={() => setMode("none")}>
              Cancel delete
            </button>
            <IconButton
              label={`Delete folder and ${node.count} note(s)`}
              icon={Check}
              size="sm"
              onClick={() => {
                setMode("none");
                actions.remove(node.path);
              }}
            />
          </span>
        ) : (
          mode !== "rename" && (
            <Menu
              label={`Folder ${node.name}`}
              trigger={(props) => (
                <IconButton {...props} label="Folder actions" icon={MoreVertical} size="sm" />
              )}
              items={[
                {
                  label: "Rename folder",
                  onSelect: () => {
                    setName(node.name);
                    setMode("rename");
                  },
                },
                { label: "Move to folder…", onSelect: () => setMode("move") },
                { label: "Archive folder", onSelect: () => actions.archive(node.path) },
                { label: "Delete folder", danger: true, onSelect: () => setMode("delete") },
              ]}
            />
          )
        )}
      </div>
      {mode === "move" && (
        <div className="nv-move" role="group" aria-label={`Move “${node.name}” to…`}>
          <div className="nv-move-title">Move “{node.name}” to…</div>
          {["", ...moveChoices(node.path, allFolders)].map((dest) => (
            <button
              key={dest || "(top)"}
              type="button"
              className="nv-move-choice"
              onClick={() => {
                setMode("none");
                actions.move(node.path, dest);
              }}
            >
              {dest || "Top level"}
            </button>
          ))}
          <button type="button" className="nv-link" onClick={() => setMode("none")}>
            Cancel
          </button>
        </div>
      )}
      {!collapsed && (
        <div className="nv-folder-body" style={{ paddingLeft: (depth + 1) * 12 }}>
          {node.notes.map((note) => (
            <NoteRow key={note.id} note={note} open={note.id === openId} onOpen={onOpen} />
          ))}
        </div>
      )}
      {!collapsed &&
        node.children.map((child) => (
          <FolderNode
            key={child.path}
            node={child}
            depth={depth + 1}
            openId={openId}
            onOpen={onOpen}
            allFolders={allFolders}
            actions={actions}
            dragged={dragged}
          />
        ))}
    </div>
  );
}
