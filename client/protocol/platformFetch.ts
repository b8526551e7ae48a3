// One transport for every service call. Inside the desktop host the request is handed to the
// host command `api_request`, whose HTTP client owns the persistent cookie jar; elsewhere it is an
// ordinary fetch with credentials.

import { hostBridge } from "./hostBridge";

export interface PlatformRequest {
  method?: string;
  headers?: HeadersInit;
  body?: string | null;
  /** The body is wanted as bytes exactly (a download): read it with `arrayBuffer()`. */
  binary?: boolean;
  /**
   * Told how much of the request body has been sent, where the platform says (a browser); the
   * desktop host sends it in one go and reports nothing.
   */
  onUploadProgress?: (sent: number, total: number) => void;
}

/** What the request layer needs from a response: status, headers (case-insensitive) and body. */
export interface PlatformResponse {
  readonly status: number;
  readonly statusText: string;
  readonly headers: { get(name: string): string | null };
  text(): Promise<string>;
  /** The body's bytes; exact only when the request asked for `binary`. */
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** Arguments of the host command `api_request`. */
export interface ApiRequestArgs {
  method: string;
  url: string;
  headers: Record<string, string>;
  body: string | null;
  /** "base64": the host answers the body's bytes in base64 instead of as text. */
  bodyEncoding?: "base64";
}

/** Result of the host command `api_request`. */
export interface ApiRequestResult {
  status: number;
  headers: Record<string, string>;
  body: string;
}

function headerRecord(init: HeadersInit | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  if (!init) return out;
  if (typeof Headers !== "undefined" && init instanceof Headers) {
    init.forEach((value, name) => {
      out[name] = value;
    });
  } else if (Array.isArray(init)) {
    for (const [name, value] of init) out[name] = value;
  } else {
    for (const [name, value] of Object.entries(init as Record<string, string>)) out[name] = value;
  }
  return out;
}

class HeaderLookup {
  private readonly byName = new Map<string, string>();

  constructor(headers: Record<string, string> | null | undefined) {
    for (const [name, value] of Object.entries(headers ?? {})) {
      this.byName.set(name.toLowerCase(), String(value));
    }
  }

  get(name: string): string | null {
    return this.byName.get(name.toLowerCase()) ?? null;
  }
}

function base64Bytes(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(new ArrayBuffer(binary.length));
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function hostResponse(result: ApiRequestResult, binary: boolean): PlatformResponse {
  if (!result || typeof result.status !== "number") {
    throw new TypeError("api_request returned no response");
  }
  const body = typeof result.body === "string" ? result.body : "";
  const bytes = binary ? base64Bytes(body) : new TextEncoder().encode(body);
  return {
    status: result.status,
    // The host's client does not report reason phrases.
    statusText: "",
    headers: new HeaderLookup(result.headers),
    text: () => Promise.resolve(binary ? new TextDecoder().decode(bytes) : body),
    arrayBuffer: () => Promise.resolve(bytes.buffer as ArrayBuffer),
  };
}

/** A browser request with upload progress (fetch reports none): XMLHttpRequest with credentials. */
function requestWithProgress(
  url: string,
  init: PlatformRequest,
  onUploadProgress: (sent: number, total: number) => void,
): Promise<PlatformResponse> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open(init.method ?? "GET", url);
    xhr.withCredentials = true;
    xhr.responseType = "arraybuffer";
    for (const [name, value] of Object.entries(headerRecord(init.headers))) {
      xhr.setRequestHeader(name, value);
    }
    xhr.upload.onprogress = (event) => {
      if (event.lengthComputable) onUploadProgress(event.loaded, event.total);
    };
    xhr.onerror = () => reject(new TypeError("Network request failed"));
    xhr.onabort = () => reject(new TypeError("Network request aborted"));
    xhr.onload = () => {
      const buffer = xhr.response instanceof ArrayBuffer ? xhr.response : new ArrayBuffer(0);
      const headers: Record<string, string> = {};
      for (const line of xhr
        .getAllResponseHeaders()
        .trim()
        .split(/[\r\n]+/)) {
        const colon = line.indexOf(":");
        if (colon > 0) headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
      }
      resolve({
        status: xhr.status,
        statusText: xhr.statusText,
        headers: new HeaderLookup(headers),
        text: () => Promise.resolve(new TextDecoder().decode(buffer)),
        arrayBuffer: () => Promise.resolve(buffer),
      });
    };
    xhr.send(init.body ?? null);
  });
}

/**
 * Sends one HTTP request and resolves with its response, whatever its status. Rejects only when
 * no response arrived (no connection, the host command failed).
 */
export async function platformFetch(
  url: string,
  init: PlatformRequest = {},
): Promise<PlatformResponse> {
  const bridge = hostBridge();
  if (bridge) {
    const args: ApiRequestArgs = {
      method: init.method ?? "GET",
      url,
      headers: headerRecord(init.headers),
      body: typeof init.body === "string" ? init.body : null,
      ...(init.binary ? { bodyEncoding: "base64" as const } : {}),
    };
    const result = await bridge.invoke<ApiRequestResult>("api_request", { ...args });
    return hostResponse(result, init.binary === true);
  }
  if (init.onUploadProgress && typeof XMLHttpRequest !== "undefined") {
    return requestWithProgress(url, init, init.onUploadProgress);
  }
  return fetch(url, {
    method: init.method ?? "GET",
    headers: init.headers,
    body: init.body ?? undefined,
    credentials: "include",
  });
}
