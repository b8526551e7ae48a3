import type { SortMode } from "./sortModes";
import { sortTaskTree, type SortableNode } from "./sortTasks";

/** A sort job sent to the background sorter; `nodes` is a structured copy of the forest. */
export interface SortRequest<T = unknown> {
  id: number;
  kind: "sortTaskTree";
  nodes: readonly T[];
  mode: SortMode;
}

/** The sorter's answer to the request with the same `id`. */
export type SortReply<T = unknown> =
  | { id: number; kind: "sortTaskTree"; nodes: readonly T[] }
  | { id: number; kind: "sortTaskTree"; error: string };

/** The work the background sorter does for one request; the same function the page uses. */
export function answerSortRequest<T extends SortableNode<T>>(
  request: SortRequest<T>,
): SortReply<T> {
  try {
    return {
      id: request.id,
      kind: "sortTaskTree",
      nodes: sortTaskTree(request.nodes, request.mode),
    };
  } catch (err) {
    return {
      id: request.id,
      kind: "sortTaskTree",
      error: err instanceof Error ? err.message : String(err),
    };
  }
}
