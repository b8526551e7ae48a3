import type { SortMode } from "./sortModes";
import type { SortReply, SortRequest } from "./sortProtocol";
import { sortTaskTree, type SortableNode } from "./sortTasks";

/** Forests with at least this many top-level tasks may be sorted in the background. */
export const WORKER_SORT_THRESHOLD = 400;

/** The part of a Worker the client uses (a real Worker, or a stand-in in tests). */
export interface SortWorkerLike {
  postMessage(message: SortRequest): void;
  terminate(): void;
  onmessage: ((event: MessageEvent<SortReply>) => void) | null;
  onerror: ((event: ErrorEvent) => void) | null;
  onmessageerror: ((event: MessageEvent) => void) | null;
}

export type SortWorkerFactory = () => SortWorkerLike;

export interface SortWorkerClient {
  /** True while a worker exists or can be made; creating it on first ask. */
  isAvailable(): boolean;
  /** The sorted forest, from the worker when it is available, else computed here at once. */
  sort<T extends SortableNode<T>>(nodes: readonly T[], mode: SortMode): Promise<readonly T[]>;
}

interface Pending {
  nodes: readonly SortableNode<unknown>[];
  mode: SortMode;
  resolve(nodes: readonly unknown[]): void;
}

/**
 * One background sorter for the whole run, created on first use. Replies are matched to requests
 * by id. If the worker cannot be created or ever reports an error it is dropped for the rest of
 * the run: outstanding and later sorts run synchronously, with the same sort function.
 */
export function createSortWorkerClient(factory: SortWorkerFactory): SortWorkerClient {
  let worker: SortWorkerLike | null = null;
  let unavailable = false;
  let nextId = 1;
  const pending = new Map<number, Pending>();

  const sortHere = (p: Pending) => p.resolve(sortTaskTree(p.nodes as never[], p.mode));

  function giveUp(): void {
    unavailable = true;
    const w = worker;
    worker = null;
    if (w) {
      w.onmessage = w.onerror = w.onmessageerror = null;
      try {
        w.terminate();
      } catch {
        // Already gone.
      }
    }
    const waiting = [...pending.values()];
    pending.clear();
    waiting.forEach(sortHere);
  }

  function onReply(reply: SortReply): void {
    if (!reply || reply.kind !== "sortTaskTree") return;
    if ("error" in reply) {
      giveUp();
      return;
    }
    const p = pending.get(reply.id);
    if (!p) return;
    pending.delete(reply.id);
    p.resolve(reply.nodes);
  }

  function ensureWorker(): SortWorkerLike | null {
    if (unavailable) return null;
    if (worker) return worker;
    try {
      const w = factory();
      w.onmessage = (event) => onReply(event.data);
      w.onerror = (event) => {
        event.preventDefault?.();
        giveUp();
      };
      w.onmessageerror = () => giveUp();
      worker = w;
      return w;
    } catch {
      unavailable = true;
      return null;
    }
  }

  return {
    isAvailable: () => ensureWorker() !== null,
    sort<T extends SortableNode<T>>(nodes: readonly T[], mode: SortMode): Promise<readonly T[]> {
      if (mode === "manual") return Promise.resolve(nodes);
      const w = ensureWorker();
      if (!w) return Promise.resolve(sortTaskTree(nodes, mode));
      return new Promise<readonly T[]>((resolve) => {
        const id = nextId++;
        const entry: Pending = { nodes, mode, resolve: resolve as Pending["resolve"] };
        pending.set(id, entry);
        try {
          w.postMessage({ id, kind: "sortTaskTree", nodes, mode });
        } catch {
          // The forest could not be copied to the worker: sort this one here.
          pending.delete(id);
          sortHere(entry);
        }
      });
    },
  };
}

function createBrowserSortWorker(): SortWorkerLike {
  return new Worker(new URL("./sort.worker.ts", import.meta.url), {
    type: "module",
  }) as unknown as SortWorkerLike;
}

const sharedClient = createSortWorkerClient(createBrowserSortWorker);

/** The sorted forest, computed on the background worker when one is available. */
export function sortTaskTreeAsync<T extends SortableNode<T>>(
  nodes: readonly T[],
  mode: SortMode,
): Promise<readonly T[]> {
  return sharedClient.sort(nodes, mode);
}

export function isSortWorkerAvailable(): boolean {
  return sharedClient.isAvailable();
}
