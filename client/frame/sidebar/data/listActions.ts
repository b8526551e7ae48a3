// The sidebar's writes to lists: create, rename, move (by drop or by the menu, shown at once in
// the cached tree), archive with undo, unarchive, delete after confirmation, and the folder made
// from two lists. Each refreshes the task and list queries once the service has answered; a
// failure shows the write-error toast and the refresh restores the service's tree.

import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import { qk, refreshAfterChange } from "../../../data";
import { api, type CreateListInput, type ListNode } from "../../../protocol";
import { confirm, toast, toastError } from "../../../services";
import type { DropZone } from "../model/dropZone";
import { moveListInTree } from "../model/moveListInTree";
import { patchNode } from "../model/tree";
import { archivedMessage, deleteArchivedMessage, deleteListMessage } from "../model/texts";

export const FOLDER_ICON = "pack:lucide:folder";

export const FAILED = {
  create: "Couldn't create the list. Please try again.",
  rename: "Couldn't rename the list. Please try again.",
  move: "Couldn't move the list. Please try again.",
  archive: "Couldn't archive the list. Please try again.",
  unarchive: "Couldn't restore the list. Please try again.",
  remove: "Couldn't delete the list. Please try again.",
  folder: "Couldn't create the folder. Please try again.",
} as const;

/** Where a drop moves a list: under `parentListId` at `position` (last when absent). */
export interface ListMove {
  draggedId: string;
  targetId: string;
  zone: DropZone;
  parentListId: string | null;
  position?: number;
}

export interface FolderRequest {
  name: string;
  dragged: Pick<ListNode, "id">;
  target: Pick<ListNode, "id">;
  /** The target's parent (null at the top): the folder takes the target's place. */
  parentListId: string | null;
  /** Where the target stood among its siblings, counted without the two lists. */
  position: number;
  workspaceId?: string;
}

export interface ListActions {
  create(input: CreateListInput): Promise<ListNode | null>;
  rename(list: Pick<ListNode, "id">, name: string): Promise<void>;
  drop(move: ListMove): Promise<void>;
  archive(list: Pick<ListNode, "id" | "name">): Promise<void>;
  unarchive(list: Pick<ListNode, "id">): Promise<void>;
  remove(list: Pick<ListNode, "id" | "name">): Promise<boolean>;
  removeArchived(list: Pick<ListNode, "id" | "name">): Promise<boolean>;
  createFolder(request: FolderRequest): Promise<ListNode | null>;
}

/** Runs a write; on failure toasts and refreshes anyway (the service's state comes back). */
async function attempt<T>(client: QueryClient, fallback: string, write: () => Promise<T>) {
  try {
    const result = await write();
    void refreshAfterChange(client);
    return { ok: true as const, result };
  } catch (error) {
    toastError(error, fallback);
    void refreshAfterChange(client);
    return { ok: false as const };
  }
}

export function listActions(client: QueryClient): ListActions {
  const unarchive: ListActions["unarchive"] = async (list) => {
    await attempt(client, FAILED.unarchive, () => api.archiveList(list.id, false));
  };

  return {
    async create(input) {
      const outcome = await attempt(client, FAILED.create, () => api.createList(input));
      return outcome.ok ? outcome.result : null;
    },

    async rename(list, name) {
      await client.cancelQueries({ queryKey: qk.lists() });
      client.setQueryData<ListNode[]>(qk.lists(), (tree) =>
        tree ? patchNode(tree, list.id, { name }) : tree,
      );
      await attempt(client, FAILED.rename, () => api.updateList(list.id, { name }));
    },

    async drop({ draggedId, targetId, zone, parentListId, position }) {
      await client.cancelQueries({ queryKey: qk.lists() });
      client.setQueryData<ListNode[]>(qk.lists(), (tree) =>
        tree ? (moveListInTree(tree, draggedId, targetId, zone) ?? tree) : tree,
      );
      await attempt(client, FAILED.move, () => api.moveList(draggedId, parentListId, position));
    },

    async archive(list) {
      const outcome = await attempt(client, FAILED.archive, () => api.archiveList(list.id, true));
      if (outcome.ok) toast.undo(archivedMessage(list.name), () => void unarchive(list));
    },

    unarchive,

    async remove(list) {
      const yes = await confirm({
        title: "Delete list?",
        message: deleteListMessage(list.name),
        confirmLabel: "Delete list",
        danger: true,
      });
      if (!yes) return false;
      return (await attempt(client, FAILED.remove, () => api.deleteList(list.id))).ok;
    },

    async removeArchived(list) {
      const yes = await confirm({
        title: "Permanently delete list?",
        message: deleteArchivedMessage(list.name),
        confirmLabel: "Delete permanently",
        danger: true,
      });
      if (!yes) return false;
      return (await attempt(client, FAILED.remove, () => api.deleteList(list.id))).ok;
    },

    async createFolder({ name, dragged, target, parentListId, position, workspaceId }) {
      const outcome = await attempt(client, FAILED.folder, async () => {
        const folder = await api.createList({
          name,
          parentListId,
          isFolder: true,
          icon: FOLDER_ICON,
          workspaceId,
        });
        await api.moveList(target.id, folder.id);
        await api.moveList(dragged.id, folder.id);
        // A new list goes last; the folder takes the place the target had.
        await api.moveList(folder.id, parentListId, position);
        return folder;
      });
      return outcome.ok ? outcome.result : null;
    },
  };
}

export function useListActions(): ListActions {
  const client = useQueryClient();
  return useMemo(() => listActions(client), [client]);
}
