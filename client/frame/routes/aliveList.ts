// The kept-alive views: at most MAX_ALIVE entries, most recent first, each with the location it
// had when last active. The least recently used entry is dropped with all its state.

export const MAX_ALIVE = 3;

export interface AliveLocation {
  pathname: string;
  search: string;
  hash: string;
}

export interface AliveEntry {
  key: string;
  location: AliveLocation;
}

function sameLocation(a: AliveLocation, b: AliveLocation): boolean {
  return a.pathname === b.pathname && a.search === b.search && a.hash === b.hash;
}

/** The list after visiting `key` at `location`: that entry first, the list cut to MAX_ALIVE. */
export function touchAlive(
  entries: readonly AliveEntry[],
  key: string,
  location: AliveLocation,
): readonly AliveEntry[] {
  const first = entries[0];
  if (first && first.key === key && sameLocation(first.location, location)) return entries;
  const rest = entries.filter((entry) => entry.key !== key);
  return [{ key, location }, ...rest].slice(0, MAX_ALIVE);
}

/**
 * What to draw now: the current key counts as present and first even before the list has been
 * updated, so a newly visited view never draws an empty frame.
 */
export function aliveForRender(
  entries: readonly AliveEntry[],
  currentKey: string | null,
  location: AliveLocation,
): readonly AliveEntry[] {
  return currentKey === null ? entries : touchAlive(entries, currentKey, location);
}
