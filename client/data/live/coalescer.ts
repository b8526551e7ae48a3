// Turns a burst of change events into one invalidation pass: the families named since the last
// flush are gathered and invalidated together once the stream has been quiet for `COALESCE_MS`,
// and at the latest `MAX_COALESCE_MS` after the first of them.

/** A quiet period this long flushes. */
export const COALESCE_MS = 120;
/** A sustained stream still flushes this long after its first unflushed event. */
export const MAX_COALESCE_MS = 500;

export interface Coalescer {
  /** Adds families to the pending set and (re)arms the flush. */
  add(families: Iterable<string>): void;
  /** Cancels the armed flush; what is pending is dropped. */
  stop(): void;
}

export interface CoalescerOptions {
  /** Invalidates every entry whose first key element is in `families` (never empty). */
  invalidate(families: readonly string[]): void;
  now?: () => number;
}

export function createCoalescer(options: CoalescerOptions): Coalescer {
  const now = options.now ?? Date.now;
  let pending = new Set<string>();
  let firstAt: number | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;

  function flush(): void {
    timer = undefined;
    const taken = pending;
    pending = new Set();
    firstAt = null;
    if (taken.size > 0) options.invalidate([...taken]);
  }

  return {
    add(families) {
      firstAt ??= now();
      for (const family of families) pending.add(family);
      if (timer !== undefined) clearTimeout(timer);
      const left = MAX_COALESCE_MS - (now() - firstAt);
      timer = setTimeout(flush, Math.max(0, Math.min(COALESCE_MS, left)));
    },
    stop() {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
      pending = new Set();
      firstAt = null;
    },
  };
}
