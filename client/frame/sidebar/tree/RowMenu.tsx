// A row's overflow menu, "Actions for {name}": the entries the user's access allows, in order.

import {
  Archive,
  ArrowDown,
  ArrowUp,
  FolderPlus,
  MoreHorizontal,
  Pencil,
  Trash2,
  type LucideIcon,
} from "lucide-react";
import type { ListNode } from "../../../protocol";
import { IconButton, Menu, type MenuEntry } from "../../../ui";
import { rowMenu, type RowAction } from "../model/rowMenu";
import { actionsLabel } from "../model/texts";
import { useTree } from "./treeContext";

const ITEMS: Record<RowAction, { label: string; icon: LucideIcon; danger?: boolean }> = {
  "move-up": { label: "Move up", icon: ArrowUp },
  "move-down": { label: "Move down", icon: ArrowDown },
  rename: { label: "Rename", icon: Pencil },
  "new-sublist": { label: "New sublist", icon: FolderPlus },
  archive: { label: "Archive list", icon: Archive },
  delete: { label: "Delete list", icon: Trash2, danger: true },
};

export interface RowMenuProps {
  list: ListNode;
  /** The sibling rows shown just above and below (null at either end of the group). */
  previousId: string | null;
  nextId: string | null;
  onRename(): void;
  onNewSublist(): void;
}

export function RowMenu({ list, previousId, nextId, onRename, onNewSublist }: RowMenuProps) {
  const { actions, dropList } = useTree();
  const entries = rowMenu(list, previousId !== null, nextId !== null);
  if (entries.length === 0) return null;

  const run: Record<RowAction, () => void> = {
    // Above the row shown before it, below the one after it: right also when lists of hidden
    // workspaces (or the Inbox) sit between them in the service's order.
    "move-up": () => previousId && dropList(list.id, previousId, "before"),
    "move-down": () => nextId && dropList(list.id, nextId, "after"),
    rename: onRename,
    "new-sublist": onNewSublist,
    archive: () => void actions.archive(list),
    delete: () => void actions.remove(list),
  };

  const items: MenuEntry[] = [];
  for (const entry of entries) {
    if (entry.action === "archive" && items.length > 0) items.push({ separator: true });
    const item = ITEMS[entry.action];
    items.push({
      label: item.label,
      icon: item.icon,
      danger: item.danger,
      disabled: entry.disabled,
      onSelect: run[entry.action],
    });
  }

  const label = actionsLabel(list.name);
  return (
    <Menu
      label={label}
      items={items}
      placement="bottom-end"
      trigger={(props) => (
        <IconButton
          {...props}
          label={label}
          tooltip={false}
          icon={MoreHorizontal}
          size="sm"
          className="sb-row__menu"
        />
      )}
    />
  );
}
