// Manual order of a flat task list: moving one id, and laying a cached list out in a new order.

/** The ids with `id` moved to the index `to` holds now; unchanged when either is missing. */
export function moveId(ids: readonly string[], id: string, to: string): string[] {
  const from = ids.indexOf(id);
  const at = ids.indexOf(to);
  if (from < 0 || at < 0 || from === at) return [...ids];
  const next = [...ids];
  next.splice(from, 1);
  next.splice(at, 0, id);
  return next;
}

/**
 * The tasks in the given id order; tasks the order does not name keep their relative order at
 * the end, and ids without a task are skipped.
 */
export function inOrder<T extends { id: string }>(
  tasks: readonly T[],
  ids: readonly string[],
): T[] {
  const rank = new Map(ids.map((id, index) => [id, index]));
  const named = tasks.filter((task) => rank.has(task.id));
  named.sort((a, b) => (rank.get(a.id) ?? 0) - (rank.get(b.id) ?? 0));
  return [...named, ...tasks.filter((task) => !rank.has(task.id))];
}
