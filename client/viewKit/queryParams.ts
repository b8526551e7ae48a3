// Screen-level view state kept in the address's query string: reading a parameter over its
// default, and the query string after setting one. A parameter equal to its default is left out
// of the address, so the plain address always means "the defaults".

/** A text parameter: the value when present and allowed, else the default. */
export function readTextParam<T extends string>(
  search: string,
  name: string,
  fallback: T,
  allowed?: readonly T[],
): T {
  const value = new URLSearchParams(search).get(name);
  if (value === null) return fallback;
  if (allowed && !(allowed as readonly string[]).includes(value)) return fallback;
  return value as T;
}

/** A boolean parameter is written "1" or "0"; anything else reads as the default. */
export function readBoolParam(search: string, name: string, fallback: boolean): boolean {
  const value = new URLSearchParams(search).get(name);
  if (value === "1") return true;
  if (value === "0") return false;
  return fallback;
}

export function encodeBool(value: boolean): string {
  return value ? "1" : "0";
}

/**
 * The query string (with its "?" when not empty) after writing one parameter: removed when
 * `value` is null, else set. Every other parameter keeps its value and place.
 */
export function withParam(search: string, name: string, value: string | null): string {
  const params = new URLSearchParams(search);
  if (value === null) params.delete(name);
  else params.set(name, value);
  const query = params.toString();
  return query ? `?${query}` : "";
}
