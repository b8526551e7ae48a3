// Where the service lives and how to address it from this document.
//
// In an ordinary browser the interface is served by the service itself, so API calls are
// same-origin ("/api/..."). Inside the desktop host the document comes from the host's own local
// scheme, so every call goes to the absolute service origin.

import { hostBridge } from "./hostBridge";

function withoutTrailingSlash(origin: string): string {
  return origin.replace(/\/+$/, "");
}

function hostNameOf(origin: string): string {
  try {
    return new URL(origin).hostname;
  } catch {
    return "";
  }
}

/** True when the desktop host's command bridge is present in this document. */
export function isDesktopHost(): boolean {
  return hostBridge() !== undefined;
}

/**
 * The service origin (scheme and host, no trailing slash). One build setting shared with the host;
 * the host reports the value it was built with, which wins so both sides always agree.
 */
export const PROD_ORIGIN: string = withoutTrailingSlash(
  hostBridge()?.serviceOrigin || __SERVICE_ORIGIN__,
);

const SERVICE_HOST = hostNameOf(PROD_ORIGIN);

/**
 * True when the interface runs inside a shell and its document was not loaded from the service.
 * The document's host name is compared (not its origin, which may carry a port).
 */
export function isBundledShell(): boolean {
  if (!isDesktopHost()) return false;
  const here = typeof location === "undefined" ? "" : location.hostname;
  return SERVICE_HOST === "" || !here.endsWith(SERVICE_HOST);
}

/** PROD_ORIGIN inside a bundled shell; empty (same-origin) otherwise. Fixed at load. */
export const API_ORIGIN: string = isBundledShell() ? PROD_ORIGIN : "";

/** The absolute (or same-origin) URL of an API path such as "/tasks?tzOffset=0". */
export function apiUrl(path: string): string {
  return `${API_ORIGIN}/api${path}`;
}

/**
 * The URL of a service resource (an attachment, an avatar): paths beginning with "/" are resolved
 * against the service; absolute, data and blob URLs are returned unchanged.
 */
export function resourceUrl(url: string): string {
  return url.startsWith("/") ? `${API_ORIGIN}${url}` : url;
}
