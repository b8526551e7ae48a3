// One row of the lists tree, followed by its children while expanded: grip (owners only),
// disclosure triangle, glyph, name link (prefetch on hover, double-click renames), project dot,
// shared badge, workspace icon, open-task count and the overflow menu.
//
// Rows redraw only for their own list's data: `ListRow` is memoised on the list's record; the
// drag-and-drop frame (`RowFrame`) follows the drag context, which changes for every row
// whenever the tree does, so the row's contents sit in a memoised body beneath it.

import {
  useDraggable,
  useDroppable,
  type DraggableAttributes,
  type DraggableSyntheticListeners,
} from "@dnd-kit/core";
import { ChevronRight, GripVertical, Users } from "lucide-react";
import {
  memo,
  useCallback,
  useEffect,
  useMemo,
  useState,
  type CSSProperties,
  type PointerEvent,
  type ReactNode,
} from "react";
import { NavLink } from "react-router";
import { prefetchList } from "../../../data";
import type { ListNode } from "../../../protocol";
import { projectStatusColor, projectStatusLabel } from "../../../tasks";
import { Icon, Tooltip, cx } from "../../../ui";
import { isFolderRow } from "../model/dropZone";
import { canEdit } from "../model/rowMenu";
import { sharedHint } from "../model/texts";
import { saveFolderCollapsed, useFolderCollapsed } from "../store/folderCollapse";
import { LIST_DRAG_TYPE, type ListDragData, type ListDropData } from "./dragBridge";
import { ListGlyph } from "./ListGlyph";
import { NameField } from "./NameField";
import { RenameField } from "./RenameField";
import { useRenameRequested } from "./renameRequests";
import { RowMenu } from "./RowMenu";
import { useDropZone, useTree } from "./treeContext";
import { WorkspaceIcon } from "./WorkspaceIcon";

export interface ListRowProps {
  list: ListNode;
  depth: number;
  /** The sibling rows shown just above and below (null at either end of the group). */
  previousId: string | null;
  nextId: string | null;
}

export const ListRow = memo(function ListRow({ list, depth, previousId, nextId }: ListRowProps) {
  const tree = useTree();
  const collapsed = useFolderCollapsed(list.id);
  const [renaming, setRenaming] = useState(false);
  const [addingSublist, setAddingSublist] = useState(false);
  const renameAsked = useRenameRequested(tree.renames, list.id);
  useEffect(() => {
    if (!renameAsked) return;
    tree.renames.request(null);
    if (canEdit(list)) setRenaming(true);
  }, [renameAsked, tree.renames, list]);

  const startRename = useCallback(() => setRenaming(true), []);
  const stopRename = useCallback(() => setRenaming(false), []);
  const startSublist = useCallback(() => setAddingSublist(true), []);
  const addSublist = async (name: string): Promise<void> => {
    saveFolderCollapsed(list.id, false);
    const created = await tree.actions.create({ name, parentListId: list.id });
    if (created) setAddingSublist(false);
  };

  const hasChildren = list.children.length > 0;
  return (
    <li className="sb-tree__item">
      <RowFrame list={list} depth={depth}>
        {(grip) => (
          <RowBody
            list={list}
            depth={depth}
            previousId={previousId}
            nextId={nextId}
            collapsed={collapsed}
            renaming={renaming}
            grip={grip}
            onRename={startRename}
            onRenameDone={stopRename}
            onNewSublist={startSublist}
          />
        )}
      </RowFrame>
      {addingSublist && (
        <NameField
          placeholder="New sublist"
          depth={depth + 1}
          onSubmit={addSublist}
          onClose={() => setAddingSublist(false)}
        />
      )}
      {hasChildren && !collapsed && <ListRows lists={list.children} depth={depth + 1} />}
    </li>
  );
});

/** What the grip needs from the drag: its handlers, its attributes and its node. */
interface Grip {
  attributes: DraggableAttributes;
  listeners: DraggableSyntheticListeners;
  setActivatorNodeRef(element: HTMLElement | null): void;
}

/** The row's box: a drag source (owners only) and a drop target (unless read-only). */
function RowFrame(props: { list: ListNode; depth: number; children: (grip: Grip) => ReactNode }) {
  const { list, depth, children } = props;
  const tree = useTree();
  const zone = useDropZone(tree.drops, list.id);
  const folderRow = isFolderRow(list);
  const { attributes, listeners, setActivatorNodeRef, setNodeRef, isDragging } = useDraggable({
    id: list.id,
    disabled: list.access !== "owner",
    data: { type: LIST_DRAG_TYPE, name: list.name } satisfies ListDragData,
  });
  const drop = useDroppable({
    id: list.id,
    disabled: list.access === "read",
    data: { name: list.name, folderRow } satisfies ListDropData,
  });
  const setDropRef = drop.setNodeRef;
  const setRowRef = useCallback(
    (element: HTMLDivElement | null) => {
      setNodeRef(element);
      setDropRef(element);
    },
    [setNodeRef, setDropRef],
  );
  const grip = useMemo(
    () => ({ attributes, listeners, setActivatorNodeRef }),
    [attributes, listeners, setActivatorNodeRef],
  );

  return (
    <div
      ref={setRowRef}
      className={cx("sb-row", isDragging && "sb-row--dragging")}
      data-zone={zone ?? undefined}
      data-list-id={list.id}
      style={{ "--depth": depth } as CSSProperties}
    >
      {children(grip)}
    </div>
  );
}

interface RowBodyProps {
  list: ListNode;
  depth: number;
  previousId: string | null;
  nextId: string | null;
  collapsed: boolean;
  renaming: boolean;
  grip: Grip;
  onRename(): void;
  onRenameDone(): void;
  onNewSublist(): void;
}

const RowBody = memo(function RowBody(props: RowBodyProps) {
  const { list, depth, previousId, nextId, collapsed, renaming, grip } = props;
  const tree = useTree();
  const hasChildren = list.children.length > 0;
  const workspace = depth === 0 ? tree.workspaceOf(list.workspaceId) : null;
  const project = list.isProject && !isFolderRow(list);

  const prefetch = (): void => prefetchList(list.id);
  const press = (event: PointerEvent<HTMLAnchorElement>): void => {
    prefetch();
    if (canEdit(list)) tree.renames.pressed(list.id, event.clientX, event.clientY);
  };

  return (
    <>
      {list.access === "owner" ? (
        <button
          ref={grip.setActivatorNodeRef}
          type="button"
          className="sb-row__grip"
          title="Drag to reorder or drop into a folder"
          {...grip.attributes}
          {...grip.listeners}
          aria-label={`Move ${list.name}`}
        >
          <Icon icon={GripVertical} size={14} />
        </button>
      ) : (
        <span className="sb-row__grip" aria-hidden="true" />
      )}
      {hasChildren ? (
        <button
          type="button"
          className="sb-row__disclosure"
          aria-expanded={!collapsed}
          aria-label={`${collapsed ? "Expand" : "Collapse"} ${list.name}`}
          onClick={() => saveFolderCollapsed(list.id, !collapsed)}
        >
          <Icon icon={ChevronRight} size={14} />
        </button>
      ) : (
        <span className="sb-row__disclosure" aria-hidden="true" />
      )}
      <ListGlyph list={list} />
      {renaming ? (
        <RenameField
          name={list.name}
          onCommit={(name) => void tree.actions.rename(list, name)}
          onClose={props.onRenameDone}
        />
      ) : (
        <NavLink
          to={`/lists/${encodeURIComponent(list.id)}`}
          className="sb-row__name"
          onPointerEnter={prefetch}
          onPointerDown={press}
          onDoubleClick={canEdit(list) ? props.onRename : undefined}
        >
          <span className="sb-row__text">{list.name}</span>
          {project && (
            <span
              className="sb-row__project"
              style={{ background: projectStatusColor(list.projectStatus) }}
              title={`Project · ${projectStatusLabel(list.projectStatus)}`}
            />
          )}
        </NavLink>
      )}
      {list.shared && (
        <Tooltip content={sharedHint(list)}>
          <span className="sb-row__badge" role="img" aria-label={sharedHint(list)}>
            <Icon icon={Users} size={13} />
          </span>
        </Tooltip>
      )}
      {workspace && <WorkspaceIcon workspace={workspace} />}
      <span className="sb-row__end">
        {list.openTaskCount > 0 && <span className="sb-row__count">{list.openTaskCount}</span>}
        <RowMenu
          list={list}
          previousId={previousId}
          nextId={nextId}
          onRename={props.onRename}
          onNewSublist={props.onNewSublist}
        />
      </span>
    </>
  );
});

/** A sibling group of rows. */
export function ListRows({ lists, depth }: { lists: readonly ListNode[]; depth: number }) {
  return (
    <ul className="sb-tree__group" role="list">
      {lists.map((child, index) => (
        <ListRow
          key={child.id}
          list={child}
          depth={depth}
          previousId={lists[index - 1]?.id ?? null}
          nextId={lists[index + 1]?.id ?? null}
        />
      ))}
    </ul>
  );
}
