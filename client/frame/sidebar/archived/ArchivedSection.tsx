// "Archived", at the foot of the tree when any archived list exists: collapsed at every start.
// Archived rows open their list for review and offer "Unarchive" and "Delete permanently"; they
// cannot be dragged, shared or renamed.

import {
  Archive,
  ArchiveRestore,
  ChevronRight,
  Folder,
  MoreHorizontal,
  Trash2,
} from "lucide-react";
import { memo, useState, type CSSProperties } from "react";
import { NavLink } from "react-router";
import { prefetchList } from "../../../data";
import type { ListNode } from "../../../protocol";
import { Icon, IconButton, Menu } from "../../../ui";
import { useListActions, type ListActions } from "../data/listActions";
import { useArchivedLists } from "../data/useSidebarData";
import { isFolderRow } from "../model/dropZone";
import { readListIcon } from "../../../tasks/listIcon";
import { actionsLabel } from "../model/texts";

export function ArchivedSection() {
  const archived = useArchivedLists();
  const actions = useListActions();
  const [open, setOpen] = useState(false);
  if (archived.length === 0) return null;

  return (
    <section className="sb-archived">
      <button
        type="button"
        className="sb-archived__toggle"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
      >
        <Icon icon={ChevronRight} size={14} className="sb-chevron" />
        <Icon icon={Archive} size={15} />
        <span className="sb-archived__label">Archived</span>
        <span className="sb-row__count">{archived.length}</span>
      </button>
      {open && <ArchivedRows lists={archived} depth={0} actions={actions} />}
    </section>
  );
}

function ArchivedRows(props: { lists: readonly ListNode[]; depth: number; actions: ListActions }) {
  return (
    <ul className="sb-tree__group" role="list">
      {props.lists.map((list) => (
        <ArchivedRow key={list.id} list={list} depth={props.depth} actions={props.actions} />
      ))}
    </ul>
  );
}

const ArchivedRow = memo(function ArchivedRow(props: {
  list: ListNode;
  depth: number;
  actions: ListActions;
}) {
  const { list, depth, actions } = props;
  const [expanded, setExpanded] = useState(false);
  const hasChildren = list.children.length > 0;
  // A folder without its own icon shows the folder glyph; every other row the archive glyph.
  const folderGlyph = isFolderRow(list) && readListIcon(list.icon) === null;
  const label = actionsLabel(list.name);

  return (
    <li className="sb-tree__item">
      <div className="sb-row sb-row--archived" style={{ "--depth": depth } as CSSProperties}>
        <span className="sb-row__grip" aria-hidden="true" />
        {hasChildren ? (
          <button
            type="button"
            className="sb-row__disclosure"
            aria-expanded={expanded}
            aria-label={`${expanded ? "Collapse" : "Expand"} ${list.name}`}
            onClick={() => setExpanded((value) => !value)}
          >
            <Icon icon={ChevronRight} size={14} />
          </button>
        ) : (
          <span className="sb-row__disclosure" aria-hidden="true" />
        )}
        <span className="sb-glyph" aria-hidden="true">
          <Icon icon={folderGlyph ? Folder : Archive} size={16} />
        </span>
        <NavLink
          to={`/lists/${encodeURIComponent(list.id)}`}
          className="sb-row__name"
          onPointerEnter={() => prefetchList(list.id)}
          onPointerDown={() => prefetchList(list.id)}
        >
          <span className="sb-row__text">{list.name}</span>
        </NavLink>
        <span className="sb-row__end">
          {list.openTaskCount > 0 && <span className="sb-row__count">{list.openTaskCount}</span>}
          <Menu
            label={label}
            placement="bottom-end"
            items={[
              {
                label: "Unarchive",
                icon: ArchiveRestore,
                onSelect: () => void actions.unarchive(list),
              },
              {
                label: "Delete permanently",
                icon: Trash2,
                danger: true,
                onSelect: () => void actions.removeArchived(list),
              },
            ]}
            trigger={(triggerProps) => (
              <IconButton
                {...triggerProps}
                label={label}
                tooltip={false}
                icon={MoreHorizontal}
                size="sm"
                className="sb-row__menu"
              />
            )}
          />
        </span>
      </div>
      {hasChildren && expanded && (
        <ArchivedRows lists={list.children} depth={depth + 1} actions={actions} />
      )}
    </li>
  );
});
