// The per-run scratch store (session storage): survives a reload of the document within the same
// run, not a restart. Every access is best-effort; a refusing store leaves the in-memory value.

function store(): Storage | null {
  try {
    return typeof sessionStorage === "undefined" ? null : sessionStorage;
  } catch {
    return null;
  }
}

export function readScratch(key: string): string | null {
  try {
    return store()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeScratch(key: string, value: string): void {
  try {
    store()?.setItem(key, value);
  } catch {
    // Ignored: the value holds in memory for this page.
  }
}

export function removeScratch(key: string): void {
  try {
    store()?.removeItem(key);
  } catch {
    // Ignored.
  }
}
