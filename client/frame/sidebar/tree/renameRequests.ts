// Double-clicking a list's name renames it. The first click of the double-click follows the link,
// and the frame runs that navigation inside a view transition, during which the browser sends the
// second click and the double-click to the document itself instead of the link. So the tree
// remembers the last press on a name, and a double-click on the document at that spot soon after
// asks that row to start renaming.

import { useCallback, useEffect, useSyncExternalStore } from "react";

/** How long after the press on a name a double-click elsewhere still belongs to it. */
const DOUBLE_CLICK_MS = 700;
/** How far (px) the second press may land from the first. */
const SLOP = 6;

export interface RenameRequests {
  /** A press on the name of `listId` at (x, y). */
  pressed(listId: string, x: number, y: number): void;
  /** The list asked to start renaming, if any. */
  requested(): string | null;
  request(listId: string | null): void;
  subscribe(listener: () => void): () => void;
  /** A double-click the document received: starts the rename it belongs to, if any. */
  documentDoubleClick(x: number, y: number, at: number): void;
}

export function createRenameRequests(now: () => number = () => performance.now()): RenameRequests {
  let last: { listId: string; x: number; y: number; at: number } | null = null;
  let pending: string | null = null;
  const listeners = new Set<() => void>();
  const store: RenameRequests = {
    pressed(listId, x, y) {
      last = { listId, x, y, at: now() };
    },
    requested: () => pending,
    request(listId) {
      if (pending === listId) return;
      pending = listId;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    documentDoubleClick(x, y, at) {
      if (!last || at - last.at > DOUBLE_CLICK_MS) return;
      if (Math.abs(x - last.x) > SLOP || Math.abs(y - last.y) > SLOP) return;
      const { listId } = last;
      last = null;
      store.request(listId);
    },
  };
  return store;
}

/** Listens for double-clicks that reach the document itself (not a row) while the tree is shown. */
export function useDocumentDoubleClick(requests: RenameRequests): void {
  useEffect(() => {
    const onDoubleClick = (event: MouseEvent): void => {
      if (event.target !== document.documentElement && event.target !== document.body) return;
      requests.documentDoubleClick(event.clientX, event.clientY, performance.now());
    };
    document.addEventListener("dblclick", onDoubleClick, true);
    return () => document.removeEventListener("dblclick", onDoubleClick, true);
  }, [requests]);
}

/** Whether this row has been asked to start renaming. */
export function useRenameRequested(requests: RenameRequests, listId: string): boolean {
  const read = useCallback(() => requests.requested() === listId, [requests, listId]);
  return useSyncExternalStore(requests.subscribe, read, read);
}
