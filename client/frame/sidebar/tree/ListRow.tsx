// One row of the lists tree, followed by its children while expanded: grip (owners only),
// disclosure triangle, glyph, name link (prefetch on hover, double-click renames), project dot,
// shared badge, workspace icon, open-task count and the overflow menu. Memoised on the list's own
// record, so a change elsewhere in the tree does not redraw it.

import { useDraggable, useDroppable } from "@dnd-kit/core";
import { ChevronRight, GripVertical, Users } from "lucide-react";
import {
  memo,
  useCallback,
  useEffect,
  useState,
  type CSSProperties,
  type PointerEvent,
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
  const zone = useDropZone(tree.drops, list.id);
  const [renaming, setRenaming] = useState(false);
  const renameAsked = useRenameRequested(tree.renames, list.id);
  useEffect(() => {
    if (!renameAsked) return;
    tree.renames.request(null);
    if (canEdit(list)) setRenaming(true);
  }, [renameAsked, tree.renames, list]);
  const [addingSublist, setAddingSublist] = useState(false);

  const owner = list.access === "owner";
  const hasChildren = list.children.length > 0;
  const folderRow = isFolderRow(list);

  const drag = useDraggable({
    id: list.id,
    disabled: !owner,
    data: { type: LIST_DRAG_TYPE, name: list.name } satisfies ListDragData,
  });
  const drop = useDroppable({
    id: list.id,
    disabled: list.access === "read",
    data: { name: list.name, folderRow } satisfies ListDropData,
  });
  const setRowRef = useCallback(
    (element: HTMLDivElement | null) => {
      drag.setNodeRef(element);
      drop.setNodeRef(element);
    },
    // The two setters are stable for a row's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [drag.setNodeRef, drop.setNodeRef],
  );

  const toggle = (): void => saveFolderCollapsed(list.id, !collapsed);
  const prefetch = (): void => prefetchList(list.id);
  const press = (event: PointerEvent<HTMLAnchorElement>): void => {
    prefetch();
    if (canEdit(list)) tree.renames.pressed(list.id, event.clientX, event.clientY);
  };
  const workspace = depth === 0 ? tree.workspaceOf(list.workspaceId) : null;
  const project = list.isProject && !folderRow;

  const startSublist = (): void => {
    setAddingSublist(true);
  };
  const addSublist = async (name: string): Promise<void> => {
    saveFolderCollapsed(list.id, false);
    const created = await tree.actions.create({ name, parentListId: list.id });
    if (created) setAddingSublist(false);
  };

  return (
    <li className="sb-tree__item">
      <div
        ref={setRowRef}
        className={cx("sb-row", drag.isDragging && "sb-row--dragging")}
        data-zone={zone ?? undefined}
        data-list-id={list.id}
        style={{ "--depth": depth } as CSSProperties}
      >
        {owner ? (
          <button
            ref={drag.setActivatorNodeRef}
            type="button"
            className="sb-row__grip"
            title="Drag to reorder or drop into a folder"
            {...drag.attributes}
            {...drag.listeners}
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
            onClick={toggle}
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
            onClose={() => setRenaming(false)}
          />
        ) : (
          <NavLink
            to={`/lists/${encodeURIComponent(list.id)}`}
            className="sb-row__name"
            onPointerEnter={prefetch}
            onPointerDown={press}
            onDoubleClick={canEdit(list) ? () => setRenaming(true) : undefined}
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
            onRename={() => setRenaming(true)}
            onNewSublist={startSublist}
          />
        </span>
      </div>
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
