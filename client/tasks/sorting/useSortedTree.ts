import { useDeferredValue, useEffect, useRef, useState } from "react";
import type { SortMode } from "./sortModes";
import { sortTaskTree, type SortableNode } from "./sortTasks";
import {
  isSortWorkerAvailable,
  sortTaskTreeAsync,
  WORKER_SORT_THRESHOLD,
  type SortWorkerClient,
} from "./sortWorkerClient";

export interface SortedTreeOptions<T> {
  /** Bumped whenever the set of tasks pending an undoable delete changes. */
  pendingDeleteVersion?: number;
  /** Removes the tasks pending an undoable delete, at any depth. */
  prune?: (forest: readonly T[]) => readonly T[];
  /** The background sorter; the shared one by default. */
  sorter?: SortWorkerClient;
}

interface Shown<T> {
  source: readonly T[];
  mode: SortMode;
  version: number;
  nodes: readonly T[];
}

const keepAll = <T>(forest: readonly T[]) => forest;
const sharedSorter: SortWorkerClient = {
  isAvailable: isSortWorkerAvailable,
  sort: sortTaskTreeAsync,
};

/**
 * The sorted forest a tree view shows. Recomputed only when the forest, the mode or the
 * pending-delete version changes (same node identities otherwise). Outside manual order the newest
 * forest is taken up at low priority, and big forests are sorted on the background worker while
 * the previous result stays on screen; a reply is used only if it answers the latest request.
 */
export function useSortedTree<T extends SortableNode<T>>(
  tree: readonly T[],
  mode: SortMode,
  options: SortedTreeOptions<T> = {},
): readonly T[] {
  const { pendingDeleteVersion = 0, prune = keepAll, sorter = sharedSorter } = options;
  const deferred = useDeferredValue(tree);
  const source = mode === "manual" ? tree : deferred;

  const [shown, setShown] = useState<Shown<T> | null>(null);
  const latestRequest = useRef(0);
  const pruneRef = useRef(prune);
  useEffect(() => {
    pruneRef.current = prune;
  });

  const stale =
    shown === null ||
    shown.source !== source ||
    shown.mode !== mode ||
    shown.version !== pendingDeleteVersion;

  const inBackground =
    stale &&
    mode !== "manual" &&
    source.length >= WORKER_SORT_THRESHOLD &&
    shown !== null &&
    shown.nodes.length > 0 &&
    sorter.isAvailable();

  useEffect(() => {
    if (!inBackground) return;
    const request = ++latestRequest.current;
    let live = true;
    void sorter.sort(source, mode).then((sorted) => {
      if (!live || request !== latestRequest.current) return;
      setShown({ source, mode, version: pendingDeleteVersion, nodes: pruneRef.current(sorted) });
    });
    return () => {
      live = false;
    };
  }, [inBackground, source, mode, pendingDeleteVersion, sorter]);

  if (!stale) return shown.nodes;
  if (inBackground) return shown.nodes;

  // Small forests, manual order and the first result are sorted here, at once.
  // A background reply still on its way is dropped by its effect's cleanup.
  const nodes = prune(sortTaskTree(source, mode));
  setShown({ source, mode, version: pendingDeleteVersion, nodes });
  return nodes;
}
