// The idle work queue: background work after the first paint, one task per idle period of the
// interface thread, lowest priority number first and then in order of queuing. Spreading the
// work over successive idle periods keeps it from competing with the first user interactions.

export const IdlePriority = {
  ROUTE_FIRST: 10,
  ANALYTICS: 20,
  ATTRIBUTION: 25,
  PUSH: 30,
  CHROME: 35,
  SPOTLIGHT: 40,
  ROUTE_REST: 60,
} as const;

export const DEFAULT_IDLE_PRIORITY = 50;
/** Longest wait for an idle period before a drain runs anyway. */
export const IDLE_DEADLINE_MS = 2000;
/** Delay between drains where the platform has no idle notification. */
export const IDLE_FALLBACK_MS = 300;

interface IdleTask {
  priority: number;
  seq: number;
  run: () => void;
}

let queue: IdleTask[] = [];
let seq = 0;
let scheduled = false;

type IdleWindow = Window & {
  requestIdleCallback?: (callback: () => void, options?: { timeout: number }) => number;
};

function schedule(): void {
  if (scheduled || queue.length === 0) return;
  scheduled = true;
  const w = window as IdleWindow;
  if (typeof w.requestIdleCallback === "function") {
    w.requestIdleCallback(drain, { timeout: IDLE_DEADLINE_MS });
  } else {
    setTimeout(drain, IDLE_FALLBACK_MS);
  }
}

function drain(): void {
  scheduled = false;
  const task = queue.shift();
  if (task) {
    try {
      task.run();
    } catch {
      // A failing background task must not stop the ones after it.
    }
  }
  schedule();
}

/** Queues `run` for an idle period; the returned operation removes it if it has not run. */
export function runWhenIdle(run: () => void, priority: number = DEFAULT_IDLE_PRIORITY): () => void {
  const task: IdleTask = { priority, seq: seq++, run };
  // Sorted by priority, then by enqueue order: insert after every task that goes first.
  let at = queue.length;
  while (at > 0 && queue[at - 1].priority > priority) at--;
  queue.splice(at, 0, task);
  schedule();
  return () => {
    queue = queue.filter((t) => t !== task);
  };
}

/** Number of tasks waiting; for tests and diagnostics. */
export function pendingIdleTasks(): number {
  return queue.length;
}
