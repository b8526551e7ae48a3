// Downloads: a service answer taken as bytes, exactly (archives, exports), with the name the
// answer gives it. On the desktop the host hands the bytes over in base64, since its text path
// would replace invalid UTF-8; in a browser, fetch reads them as they are. Both carry the session
// like every other request.

import { ApiError } from "./apiError";
import { apiUrl } from "./origin";
import { platformFetch, type PlatformResponse } from "./platformFetch";
import { apiErrorOf, standardHeaders } from "./request";

export interface DownloadedBytes {
  filename: string;
  mimeType: string;
  bytes: Uint8Array<ArrayBuffer>;
}

/**
 * The file name of a Content-Disposition header: the UTF-8 `filename*` (RFC 5987) when given,
 * else `filename`; null without one.
 */
export function dispositionFilename(header: string | null): string | null {
  if (!header) return null;
  const extended = /filename\*\s*=\s*([^']*)'[^']*'([^;]+)/i.exec(header);
  if (extended) {
    try {
      const name = decodeURIComponent(extended[2].trim());
      if (name) return name;
    } catch {
      // fall back to the plain name
    }
  }
  const plain = /filename\s*=\s*("((?:[^"\\]|\\.)*)"|[^;]+)/i.exec(header);
  if (!plain) return null;
  const name = (plain[2] !== undefined ? plain[2].replace(/\\(.)/g, "$1") : plain[1]).trim();
  return name || null;
}

/** The name the answer gives, else the last part of the address ("export.json"). */
export function downloadName(path: string, response: Pick<PlatformResponse, "headers">): string {
  const given = dispositionFilename(response.headers.get("content-disposition"));
  if (given) return given.replace(/[/\\]/g, "_");
  const bare = path.split("?")[0].split("/").filter(Boolean).pop();
  return bare ? decodeURIComponent(bare) : "download";
}

/** GET `path` (after "/api") as a file. Rejects with `ApiError` like `request`. */
export async function requestDownload(path: string): Promise<DownloadedBytes> {
  let response: PlatformResponse;
  let buffer: ArrayBuffer;
  try {
    response = await platformFetch(apiUrl(path), {
      method: "GET",
      headers: standardHeaders(),
      binary: true,
    });
    buffer = await response.arrayBuffer();
  } catch {
    throw ApiError.network();
  }
  if (response.status < 200 || response.status > 299) {
    throw apiErrorOf(response, new TextDecoder().decode(buffer));
  }
  return {
    filename: downloadName(path, response),
    mimeType: response.headers.get("content-type") ?? "application/octet-stream",
    bytes: new Uint8Array(buffer),
  };
}
