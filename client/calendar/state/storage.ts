// The calendar's per-device keys (plain strings) and its per-run scratch values. Every access is
// best-effort: a store that refuses leaves the in-memory value in charge.

function local(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

function session(): Storage | null {
  try {
    return typeof sessionStorage === "undefined" ? null : sessionStorage;
  } catch {
    return null;
  }
}

function read(store: Storage | null, key: string): string | null {
  try {
    return store?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function write(store: Storage | null, key: string, value: string): void {
  try {
    store?.setItem(key, value);
  } catch {
    // The value holds in memory for this run.
  }
}

/** A stored choice, or `fallback` when absent or not one of `allowed`. */
export function readChoice<T extends string>(key: string, allowed: readonly T[], fallback: T): T {
  const value = read(local(), key);
  return value !== null && (allowed as readonly string[]).includes(value) ? (value as T) : fallback;
}

export function writeChoice(key: string, value: string): void {
  write(local(), key, value);
}

export function readScratchNumber(key: string): number | null {
  const value = Number(read(session(), key));
  return Number.isFinite(value) ? value : null;
}

export function writeScratch(key: string, value: string): void {
  write(session(), key, value);
}
