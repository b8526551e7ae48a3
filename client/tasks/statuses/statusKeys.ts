import type { Status } from "../../protocol/records";

/** The status fields grouping and unification read. */
export type StatusLike = Pick<Status, "id" | "name" | "listId" | "position"> &
  Partial<Pick<Status, "canonicalKey">>;

export type StatusKeyer = (status: StatusLike) => string;

export function normaliseStatusName(name: string): string {
  return name.trim().toLowerCase();
}

function canonicalKeyOf(status: StatusLike): string | null {
  return status.canonicalKey ? status.canonicalKey : null;
}

/**
 * Grouping keys over a set of statuses: a status's own canonical key; else the canonical key of the
 * first same-named status (trimmed, lower-cased) that has one; else "name:" and the normalised name.
 * So a "To Do" without a key joins a same-named status that has one.
 */
export function makeStatusKeyer(statuses: readonly StatusLike[]): StatusKeyer {
  const keyByName = new Map<string, string>();
  for (const status of statuses) {
    const key = canonicalKeyOf(status);
    const name = normaliseStatusName(status.name);
    if (key && !keyByName.has(name)) keyByName.set(name, key);
  }
  return (status) => {
    const name = normaliseStatusName(status.name);
    return canonicalKeyOf(status) ?? keyByName.get(name) ?? `name:${name}`;
  };
}

const byPosition = (a: StatusLike, b: StatusLike) => a.position - b.position;

/**
 * One status per key, by position. When the first of a key has no canonical key and a later one
 * has, the later one stands in for it at the first one's position, so a task created from a picker
 * lands on the canonical status.
 */
export function unifyStatuses<S extends StatusLike>(
  statuses: readonly S[],
  keyer: StatusKeyer,
): S[] {
  const kept = new Map<string, S>();
  for (const status of [...statuses].sort(byPosition)) {
    const key = keyer(status);
    const first = kept.get(key);
    if (!first) kept.set(key, status);
    else if (!canonicalKeyOf(first) && canonicalKeyOf(status))
      kept.set(key, { ...status, position: first.position });
  }
  return [...kept.values()].sort(byPosition);
}

/**
 * The statuses that make a list's board: the list's own statuses when it has any, otherwise (and
 * for no list) the workspace-global ones; unified over that set.
 */
export function boardStatusesFor<S extends StatusLike>(
  statuses: readonly S[],
  listId: string | null | undefined,
): S[] {
  const own = listId == null ? [] : statuses.filter((s) => s.listId === listId);
  const chosen = own.length > 0 ? own : statuses.filter((s) => s.listId == null);
  return unifyStatuses(chosen, makeStatusKeyer(chosen));
}

/**
 * The sections of a folder or nested view: the global statuses plus every status a task in view
 * uses, unified with a keyer built over every known status.
 */
export function unifiedStatusesFor<S extends StatusLike>(
  statuses: readonly S[],
  usedStatusIds: Iterable<string | null | undefined>,
  keyer: StatusKeyer,
): S[] {
  const used = new Set(usedStatusIds);
  return unifyStatuses(
    statuses.filter((s) => s.listId == null || used.has(s.id)),
    keyer,
  );
}
