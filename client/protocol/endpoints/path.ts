// Building endpoint paths from ids.

/** One path segment: ids are opaque strings, so a "/" or "?" in one must not change the path. */
export function seg(id: string): string {
  return encodeURIComponent(id);
}

/** Copies the named keys that are present; absent keys stay out of the body, null stays null. */
export function pick<T extends object, K extends keyof T>(
  source: T,
  keys: readonly K[],
): Pick<T, K> {
  const out = {} as Pick<T, K>;
  for (const key of keys) {
    if (source[key] !== undefined) out[key] = source[key];
  }
  return out;
}
