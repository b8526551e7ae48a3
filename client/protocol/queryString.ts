// Query strings for API paths.

export type QueryValue = string | number | boolean | null | undefined;

// Lone surrogates cannot be encoded as UTF-8; they become U+FFFD instead of throwing.
function wellFormed(text: string): string {
  return text.replace(
    /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
    "\uFFFD",
  );
}

/**
 * "?key=value&..." in the order the keys were given. Absent (undefined or null) and empty-string
 * values are dropped; 0 and false are kept. Values are percent-encoded as URI components; keys are
 * written as they are. No entries gives "".
 */
export function qs(params: Readonly<Record<string, QueryValue>>): string {
  const pairs: string[] = [];
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === "") continue;
    pairs.push(`${key}=${encodeURIComponent(wellFormed(String(value)))}`);
  }
  return pairs.length ? `?${pairs.join("&")}` : "";
}
