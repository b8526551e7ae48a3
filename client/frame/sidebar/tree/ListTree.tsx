// The lists tree with drag and drop: lists move by their grip, with the pointer or the keyboard
// (Space or Enter on the grip, arrows through the zones, Space or Enter to drop, Escape to
// cancel). A drop is planned against the whole tree; a move is shown at once and sent, a drop
// into a plain list asks for a folder.

import {
  DndContext,
  DragOverlay,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type Announcements,
  type DragMoveEvent,
  type DragStartEvent,
} from "@dnd-kit/core";
import { useCallback, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router";
import type { ListNode, Workspace } from "../../../protocol";
import { useReducedMotion } from "../../../services";
import type { SidebarLists } from "../data/useSidebarData";
import { useListActions } from "../data/listActions";
import { planListDrop, type DropZone } from "../model/dropZone";
import { folderPlacement } from "../model/folderPlacement";
import { findNode, isSelfOrDescendant } from "../model/tree";
import { newFolderWorkspaceId } from "../model/workspaces";
import {
  createDropTargetStore,
  keyboardZones,
  rowCollision,
  zoneOf,
  type DropTargetStore,
} from "./dragBridge";
import { FolderPrompt } from "./FolderPrompt";
import { ListGlyph } from "./ListGlyph";
import { ListRows } from "./ListRow";
import { createRenameRequests, useDocumentDoubleClick } from "./renameRequests";
import { TreeContext, type TreeContextValue } from "./treeContext";

// Constant, so the sensors (and with them every row's drag handlers) keep their identity.
const POINTER_OPTIONS = { activationConstraint: { distance: 4 } };
const KEYBOARD_OPTIONS = { coordinateGetter: keyboardZones };

const ZONE_WORDS: Record<DropZone, string> = { before: "before", into: "into", after: "after" };

const INSTRUCTIONS =
  "To move a list, press Space or Enter on its grip. Use the Up and Down arrow keys to choose a " +
  "place before, into or after another list, then press Space or Enter to drop it there, or " +
  "Escape to cancel.";

function nameOf(data: unknown): string {
  const name = (data as { name?: unknown } | undefined)?.name;
  return typeof name === "string" ? name : "the list";
}

function announcementsFor(drops: DropTargetStore): Announcements {
  return {
    onDragStart: ({ active }) => `Picked up ${nameOf(active.data.current)}.`,
    onDragOver: ({ active, over }) =>
      over
        ? `${nameOf(active.data.current)}: ${ZONE_WORDS[drops.get()?.zone ?? "into"]} ${nameOf(over.data.current)}.`
        : `${nameOf(active.data.current)} is over no list.`,
    onDragEnd: ({ active }) => `Dropped ${nameOf(active.data.current)}.`,
    onDragCancel: ({ active }) => `Moving ${nameOf(active.data.current)} was cancelled.`,
  };
}

interface Prompt {
  dragged: ListNode;
  target: ListNode;
}

export function ListTree({ lists }: { lists: SidebarLists }) {
  const actions = useListActions();
  const navigate = useNavigate();
  const reducedMotion = useReducedMotion();
  const [drops] = useState(createDropTargetStore);
  const [renames] = useState(() => createRenameRequests());
  useDocumentDoubleClick(renames);
  const [dragged, setDragged] = useState<ListNode | null>(null);
  const [prompt, setPrompt] = useState<Prompt | null>(null);

  // Drops are planned against the tree as it is when they land.
  const latest = useRef(lists);
  latest.current = lists;

  const dropList = useCallback(
    (draggedId: string, targetId: string, zone: DropZone) => {
      const roots = latest.current.all;
      const plan = planListDrop(roots, draggedId, targetId, zone);
      if (plan.kind === "move") {
        const { parentListId, position } = plan;
        void actions.drop({ draggedId, targetId, zone, parentListId, position });
      } else if (plan.kind === "folder-prompt") {
        const source = findNode(roots, draggedId);
        const target = findNode(roots, targetId);
        if (source && target) setPrompt({ dragged: source, target });
      }
    },
    [actions],
  );

  const { tagWorkspaces, workspaces, personalId } = lists;
  const workspaceOf = useCallback(
    (workspaceId: string | null): Workspace | null => {
      if (!tagWorkspaces) return null;
      const id = workspaceId ?? personalId;
      return workspaces.find((w) => w.id === id) ?? null;
    },
    [tagWorkspaces, workspaces, personalId],
  );

  const context = useMemo<TreeContextValue>(
    () => ({ actions, drops, renames, workspaceOf, dropList }),
    [actions, drops, renames, workspaceOf, dropList],
  );

  const sensors = useSensors(
    useSensor(PointerSensor, POINTER_OPTIONS),
    useSensor(KeyboardSensor, KEYBOARD_OPTIONS),
  );
  const announcements = useMemo(() => announcementsFor(drops), [drops]);

  const onDragStart = ({ active }: DragStartEvent): void => {
    setDragged(findNode(latest.current.all, String(active.id)));
  };
  const onDragMove = ({ active, collisions }: DragMoveEvent): void => {
    const hit = collisions?.[0];
    const zone = zoneOf(hit);
    const id = hit ? String(hit.id) : null;
    const refused = id === null || isSelfOrDescendant(latest.current.all, String(active.id), id);
    drops.set(refused || !zone ? null : { id, zone });
  };
  const finish = (): void => {
    drops.set(null);
    setDragged(null);
  };
  const onDragEnd = ({ active }: { active: { id: string | number } }): void => {
    const target = drops.get();
    finish();
    if (target) dropList(String(active.id), target.id, target.zone);
  };

  const createFolder = async (name: string): Promise<void> => {
    if (!prompt) return;
    const { all, workspaces: known, hiddenWorkspaceIds } = latest.current;
    const place = folderPlacement(all, prompt.dragged.id, prompt.target.id);
    if (!place) {
      setPrompt(null);
      return;
    }
    const folder = await actions.createFolder({
      name,
      dragged: prompt.dragged,
      target: prompt.target,
      ...place,
      workspaceId: newFolderWorkspaceId(all, prompt.target.id, known, hiddenWorkspaceIds),
    });
    setPrompt(null);
    if (folder) navigate(`/lists/${encodeURIComponent(folder.id)}`);
  };

  return (
    <TreeContext.Provider value={context}>
      <DndContext
        sensors={sensors}
        collisionDetection={rowCollision}
        accessibility={{ announcements, screenReaderInstructions: { draggable: INSTRUCTIONS } }}
        onDragStart={onDragStart}
        onDragMove={onDragMove}
        onDragOver={onDragMove}
        onDragEnd={onDragEnd}
        onDragCancel={finish}
      >
        <ListRows lists={lists.roots} depth={0} />
        <DragOverlay dropAnimation={reducedMotion ? null : undefined}>
          {dragged && (
            <div className="sb-row sb-row--overlay">
              <span className="sb-row__grip" aria-hidden="true" />
              <ListGlyph list={dragged} />
              <span className="sb-row__name">
                <span className="sb-row__text">{dragged.name}</span>
              </span>
            </div>
          )}
        </DragOverlay>
      </DndContext>
      {prompt && (
        <FolderPrompt
          dragged={prompt.dragged}
          target={prompt.target}
          onCreate={createFolder}
          onCancel={() => setPrompt(null)}
        />
      )}
    </TreeContext.Provider>
  );
}
