// Random version-4 UUIDs, where the platform can make them.

function formatUuid(bytes: Uint8Array): string {
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/**
 * A random version-4 UUID in its 36-character text form, or undefined when the platform has no
 * cryptographic random source. `crypto.randomUUID` exists only in secure contexts, so documents
 * served from a custom scheme may have `getRandomValues` alone; both are proper UUID sources.
 */
export function randomUuid(): string | undefined {
  const c: Crypto | undefined = typeof crypto === "undefined" ? undefined : crypto;
  if (!c) return undefined;
  if (typeof c.randomUUID === "function") return c.randomUUID();
  if (typeof c.getRandomValues !== "function") return undefined;
  const bytes = c.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  return formatUuid(bytes);
}
